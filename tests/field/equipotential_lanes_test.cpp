/*
 * Holds WalkEquipotentialLanes to the results of WalkEquipotential. On each random layout both
 * walks leave the same pixel, one reading GlobalPotential from the charge table, the other a
 * ChargeLanes built from that table, and they must agree on the step count and on every plotted
 * pixel in order. A second test fixes the expected path without charges, with no plain walk to
 * compare.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "field/equipotential.h"
#include "field/equipotential_lanes.h"
#include "field/potential.h"
#include "layouts.h"

namespace {

using Pixel = std::pair<int, int>;

TEST(EquipotentialLanes, TakesTheStepsOfThePlainWalkOnRandomLayouts) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> canvas(0, 799);
    std::uniform_int_distribution<int> off(-300, 1100);
    std::uniform_int_distribution<int> near(-3, 3);
    int full_length = 0, closed = 0;
    for (int round = 0; round < 60; ++round) {
        const std::vector<ladunek> table = RandomLayout(random);
        const int count = static_cast<int>(table.size());
        int x0, y0;
        const int kind = percent(random);
        // Kinds 0 to 7 start on a charge, 8 to 24 within 3 pixels of one on each axis, 25 to 84 on
        // the canvas, and 85 to 99 anywhere from -300 to 1100, which may still fall on the canvas.
        if (kind < 25) {
            const ladunek& c = table[random() % count];
            x0 = c.x + (kind < 8 ? 0 : near(random));
            y0 = c.y + (kind < 8 ? 0 : near(random));
        } else if (kind < 85) {
            x0 = canvas(random);
            y0 = canvas(random);
        } else {
            x0 = off(random);
            y0 = off(random);
        }
        std::vector<Pixel> want, have;
        const int want_steps = WalkEquipotential(
            [&](int x, int y) { return GlobalPotential(table.data(), count, x, y); }, x0, y0,
            [&](int x, int y) { want.emplace_back(x, y); });
        const ChargeLanes lanes(table.data(), count);
        const int have_steps =
            WalkEquipotentialLanes(lanes, x0, y0, [&](int x, int y) { have.emplace_back(x, y); });
        ASSERT_EQ(have_steps, want_steps) << "round " << round << " from " << x0 << "," << y0;
        ASSERT_EQ(have, want) << "round " << round << " from " << x0 << "," << y0;
        if (want_steps == EQUIPOTENTIAL_MAX_STEPS)
            ++full_length;
        else
            ++closed;
    }
    // The layouts give both kinds of walk: closed loops and ones cut at the step limit.
    EXPECT_GT(full_length, 0);
    EXPECT_GT(closed, 0);
}

TEST(EquipotentialLanes, WithoutChargesGoesStraightDown) {
    const ChargeLanes none(nullptr, 0);
    std::vector<Pixel> have;
    EXPECT_EQ(WalkEquipotentialLanes(none, 5, 6, [&](int x, int y) { have.emplace_back(x, y); }),
              EQUIPOTENTIAL_MAX_STEPS);
    // The start is not plotted, so the first pixel is already one step below (5, 6), and step n
    // lands on y = 6 + n.
    EXPECT_EQ(have.front(), Pixel(5, 7));
    EXPECT_EQ(have.back(), Pixel(5, 6 + EQUIPOTENTIAL_MAX_STEPS));
}

}  // namespace
