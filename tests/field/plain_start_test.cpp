// The starts of the automatic field lines against the plain steps: every start of every charge
// size the menu offers, around charges on even and odd pixels and beside the canvas.

#include <gtest/gtest.h>

#include "field/field_line.h"
#include "support/plain_field.h"

namespace {

TEST(AutomaticFieldLineStarts, KeepEveryRoundingOfThePlainSteps) {
    int differ = 0;
    for (int x : {-25, 0, 300, 401, 521, 799, 830})
        for (int y : {-3, 0, 333, 400, 611, 799})
            for (int q = 1; q <= 5; ++q) {
                const std::int32_t n = FieldLinesAroundCharge(static_cast<std::int16_t>(q));
                ASSERT_EQ(n, 9 * q);
                for (std::int32_t j = 0; j < n; ++j) {
                    const FieldLineStart have = FieldLineStartAround(
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), j, n);
                    const plain::CircleStart want = plain::StartOnCircle(x, y, j, n);
                    if ((have.x != want.x || have.y != want.y) && differ++ < 5)
                        ADD_FAILURE() << "around (" << x << ", " << y << "), line " << j << " of "
                                      << n << ": have (" << have.x << ", " << have.y << ") want ("
                                      << want.x << ", " << want.y << ")";
                }
            }
    EXPECT_EQ(differ, 0);
}

}  // namespace
