#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "field/equipotential.h"
#include "field/ladunek.h"
#include "field/potential.h"
#include "support/charge.h"

namespace {

using Pixel = std::pair<int, int>;

struct Trace {
    std::vector<Pixel> plotted;
    int steps = 0;
};

Trace Walk(const std::vector<ladunek>& charges, int x0, int y0) {
    Trace t;
    const ladunek* table = charges.data();
    const int count = static_cast<int>(charges.size());
    t.steps = WalkEquipotential([&](int x, int y) { return GlobalPotential(table, count, x, y); },
                                x0, y0, [&](int x, int y) { t.plotted.emplace_back(x, y); });
    return t;
}

TEST(Equipotential, CircleAroundOneChargeClosesOnTheStart) {
    const Trace t = Walk({Charge(400, 400, 1)}, 450, 400);
    EXPECT_EQ(t.steps, 400);
    ASSERT_EQ(t.plotted.size(), 400u);
    EXPECT_EQ(t.plotted.back(), Pixel(450, 400));
    // The start is marked only by the step that ends the walk, and no pixel twice.
    std::map<Pixel, int> seen;
    for (const Pixel& p : t.plotted) ++seen[p];
    EXPECT_EQ(seen.size(), 400u);
    // The line stays on the circle of radius 50 to within a pixel.
    for (const Pixel& p : t.plotted) {
        const double dx = p.first - 400, dy = p.second - 400;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 50.0, 1.0) << p.first << "," << p.second;
    }
}

TEST(Equipotential, ZeroLineOfADipoleRunsDownFromTheStartOnly) {
    // Every step ties at D = 0 and goes down; the part above the start is never drawn.
    const Trace t = Walk({Charge(300, 400, 1), Charge(500, 400, -1)}, 400, 300);
    EXPECT_EQ(t.steps, EQUIPOTENTIAL_MAX_STEPS);
    ASSERT_EQ(t.plotted.size(), static_cast<size_t>(EQUIPOTENTIAL_MAX_STEPS));
    for (size_t i = 0; i < t.plotted.size(); ++i)
        ASSERT_EQ(t.plotted[i], Pixel(400, 301 + static_cast<int>(i))) << "step " << i;
}

TEST(Equipotential, WithoutChargesGoesStraightDownPastSixteenBits) {
    const Trace t = Walk({}, 123, 799);
    EXPECT_EQ(t.steps, EQUIPOTENTIAL_MAX_STEPS);
    ASSERT_EQ(t.plotted.size(), static_cast<size_t>(EQUIPOTENTIAL_MAX_STEPS));
    EXPECT_EQ(t.plotted.front(), Pixel(123, 800));
    EXPECT_EQ(t.plotted.back(), Pixel(123, 799 + EQUIPOTENTIAL_MAX_STEPS));
}

// Distances chosen for the four neighbours of the start, in the order left, up, right, down;
// the potential is V0 = 0 at the start and the distance itself at each neighbour.
struct TieCase {
    float left, up, right, down;
    Pixel first;
};

class FirstStep : public testing::TestWithParam<TieCase> {};

TEST_P(FirstStep, TakesTheLastNeighbourAtTheMinimum) {
    const TieCase& c = GetParam();
    const std::map<Pixel, float> field = {
        {{-1, 0}, c.left}, {{0, -1}, c.up}, {{1, 0}, c.right}, {{0, 1}, c.down}};
    std::vector<Pixel> plotted;
    WalkEquipotential(
        [&](int x, int y) {
            auto it = field.find({x, y});
            return it == field.end() ? 0.0f : it->second;
        },
        0, 0, [&](int x, int y) { plotted.emplace_back(x, y); });
    ASSERT_FALSE(plotted.empty());
    EXPECT_EQ(plotted.front(), c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStep,
    testing::Values(TieCase{1, 1, 1, 1, {0, 1}},      // all equal: down
                    TieCase{2, 1, 1, 2, {1, 0}},      // right over up
                    TieCase{1, 1, 2, 2, {0, -1}},     // up over left
                    TieCase{1, 2, 2, 1, {0, 1}},      // down over left
                    TieCase{1, 2, 3, 4, {-1, 0}},     // a clear minimum wins wherever it is
                    TieCase{3, -0.5f, 2, 4, {0, -1}}  // the distance is the magnitude
                    ));

TEST(Equipotential, DiagonalTiesOfOneChargeFollowTheOrder) {
    // On the diagonals through a single charge two neighbours lie at the same distance from it
    // and so tie exactly; the nearer pair to V0 is the one away from the charge.
    struct Case {
        int x0, y0;
        Pixel first;
    };
    const ladunek charge = Charge(400, 400, 1);
    for (const Case& c : {Case{410, 410, {410, 411}},     // right and down tie: down
                          Case{410, 390, {411, 390}},     // up and right: right
                          Case{390, 390, {390, 389}},     // left and up: up
                          Case{390, 410, {390, 411}}}) {  // left and down: down
        const Trace t = Walk({charge}, c.x0, c.y0);
        ASSERT_FALSE(t.plotted.empty());
        EXPECT_EQ(t.plotted.front(), c.first) << "from " << c.x0 << "," << c.y0;
    }
}

TEST(Equipotential, PixelJustLeftKeepsItsPlaceholderDistanceAndCanWin) {
    // Every evaluated neighbour lies further than the placeholder 100000 from V0, so after the
    // first step the pixel just left is the minimum and the walk steps back onto the start.
    std::vector<Pixel> plotted;
    const int steps =
        WalkEquipotential([](int x, int y) { return (x == 0 && y == 0) ? 0.0f : 250000.0f + x; }, 0,
                          0, [&](int x, int y) { plotted.emplace_back(x, y); });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(plotted, (std::vector<Pixel>{{-1, 0}, {0, 0}}));
}

TEST(Equipotential, SkipsThePixelJustLeft) {
    // Beyond the first step the walk must not step back to where it came from even when that
    // pixel matches V0 best: a valley along y = 0 with its deepest point at the start.
    std::vector<Pixel> plotted;
    WalkEquipotential(
        [](int x, int y) {
            const double dx = x, dy = y;
            return static_cast<float>(y == 0 ? (x == 0 ? 0.0 : 1.0 + dx * dx) : 1000.0 + dy * dy);
        },
        0, 0, [&](int x, int y) { plotted.emplace_back(x, y); });
    // From the start all of left (2), up (1001), right (2), down (1001) are away from 0; right
    // and left tie, right wins. Then left (the start, 0) is skipped and the walk keeps right.
    ASSERT_GE(plotted.size(), 3u);
    EXPECT_EQ(plotted[0], Pixel(1, 0));
    EXPECT_EQ(plotted[1], Pixel(2, 0));
    EXPECT_EQ(plotted[2], Pixel(3, 0));
}

TEST(Equipotential, NotANumberEndsTheWalkWithoutAStep) {
    int plots = 0;
    const int steps =
        WalkEquipotential([](int, int) { return std::nanf(""); }, 5, 5, [&](int, int) { ++plots; });
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(plots, 0);
}

}  // namespace
