#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "field/potential.h"
#include "field/potential_map.h"
#include "support/charge.h"

namespace {

struct Map {
    std::vector<std::uint8_t> levels = std::vector<std::uint8_t>(MAP_SAMPLES * MAP_SAMPLES);
    MapRange range{};
    MapScale scale{};
    // The shade of the block whose top-left pixel is (x, y), both even.
    int at(int x, int y) const { return levels[(x / 2) * MAP_SAMPLES + y / 2]; }
};

Map MapOf(std::vector<ladunek> charges) {
    Map m;
    m.scale =
        PotentialMapOf(charges.data(), static_cast<int>(charges.size()), m.levels.data(), &m.range);
    return m;
}

TEST(PotentialMap, SinglePositiveChargeInTheCentre) {
    const Map m = MapOf({Charge(400, 400, 1)});
    EXPECT_EQ(m.range.max, 0.71f);  // its own pixel is a sample
    EXPECT_EQ(m.range.min, Charge(400, 400, 1).GetV(0.0f, 0.0f));
    EXPECT_NEAR(m.range.min, 0.0017678, 1e-7);
    EXPECT_NEAR(m.scale.hi, 0.0355, 1e-7);
    EXPECT_NEAR(m.scale.lo, 0.0000884, 1e-7);
    // Within 28 pixels along the x axis, both ways, the potential lies above hi.
    for (int d = 0; d <= 28; d += 2) {
        EXPECT_EQ(m.at(400 + d, 400), 255) << d;
        EXPECT_EQ(m.at(400 - d, 400), 255) << d;
    }
    EXPECT_EQ(m.at(430, 400), 239);
    EXPECT_EQ(m.at(370, 400), 239);
    EXPECT_EQ(m.at(500, 400), 71);
    EXPECT_EQ(m.at(0, 0), 12);
}

TEST(PotentialMap, SingleNegativeChargeNeverReachesTheTop) {
    const Map m = MapOf({Charge(400, 400, -1)});
    EXPECT_EQ(m.range.min, -0.71f);
    // With max < 0 the top of the scale lies above every sample.
    EXPECT_GT(m.scale.hi, m.range.max);
    EXPECT_EQ(m.at(400, 400), 0);
    EXPECT_EQ(m.at(500, 400), 183);
    EXPECT_EQ(m.at(0, 0), 242);
    int top = 0;
    for (std::uint8_t level : m.levels) top = level > top ? level : top;
    EXPECT_LT(top, 255);
}

TEST(PotentialMap, ChargeOnOddPixelsIsNotSampledAtItself) {
    const Map m = MapOf({Charge(401, 401, 1)});
    // The nearest samples lie one pixel off on both axes.
    EXPECT_EQ(m.range.max, Charge(401, 401, 1).GetV(400.0f, 400.0f));
    EXPECT_LT(m.range.max, 0.71f);
    EXPECT_EQ(m.range.min, Charge(401, 401, 1).GetV(0.0f, 0.0f));
}

TEST(PotentialMap, RangeComesFromTheFirstAndTheLastColumn) {
    // The highest sample at the start, (0, 0), the lowest in the last column.
    const std::vector<ladunek> pair = {Charge(0, 0, 2), Charge(798, 798, -3)};
    const Map m = MapOf(pair);
    EXPECT_EQ(m.range.max, GlobalPotential(pair.data(), 2, 0, 0));
    EXPECT_EQ(m.range.min, GlobalPotential(pair.data(), 2, 798, 798));
    EXPECT_EQ(m.at(0, 0), 255);
    EXPECT_EQ(m.at(798, 798), 0);
}

TEST(PotentialMap, FlatFieldGetsOnePlainShade) {
    const Map empty = MapOf({});
    EXPECT_EQ(empty.scale.hi, 0.0f);
    EXPECT_EQ(empty.scale.lo, 0.0f);
    for (std::uint8_t level : empty.levels) ASSERT_EQ(level, MAP_FLAT_LEVEL);
    // Charges that cancel everywhere give the same.
    const Map cancelled = MapOf({Charge(300, 300, 2), Charge(300, 300, -2)});
    for (std::uint8_t level : cancelled.levels) ASSERT_EQ(level, MAP_FLAT_LEVEL);
}

TEST(PotentialMap, LevelOfOneSample) {
    struct Case {
        float v, hi, lo;
        int want;
    } cases[] = {
        {2.0f, 1.0f, -1.0f, 255},
        {1.0f, 1.0f, -1.0f, 255},
        {0.5f, 1.0f, -1.0f, 191},
        {0.0f, 1.0f, -1.0f, 127},
        {-1.0f, 1.0f, -1.0f, 0},
        {-1.5f, 1.0f, -1.0f, 0},
        // Truncation toward zero, never rounding: 255 * 0.999 = 254.745.
        {0.999f, 1.0f, 0.0f, 254},
        // Formed in double: 192.99998...; in single precision it would come to 193.
        {0x1.85599p-2f, 0x1.680438p-1f, -0x1.400466p-1f, 192},
        // No scale: only a sample exactly at it reaches the formula.
        {0.5f, 0.5f, 0.5f, MAP_FLAT_LEVEL},
        {0.0f, 0.0f, 0.0f, MAP_FLAT_LEVEL},
        {0.6f, 0.5f, 0.5f, 255},
        {0.4f, 0.5f, 0.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapLevel(c.v, MapScale{c.hi, c.lo}), c.want)
            << c.v << " in " << c.lo << ".." << c.hi;
}

TEST(PotentialMap, ProgressOfEachColumn) {
    const struct {
        int x, pass, want;
    } cases[] = {{0, 0, 0},    {14, 0, 0},   {16, 0, 1}, {782, 0, 48},
                 {784, 0, 49}, {798, 0, 49}, {0, 1, 50}, {798, 1, 99}};
    for (const auto& c : cases) EXPECT_EQ(MapProgress(c.x, c.pass), c.want) << c.x;
}

TEST(PotentialMap, PassesVisitEveryColumnInOrderOnTheEvenPixels) {
    std::vector<int> ranged, shaded;
    int sampled = 0, odd = 0;
    MakePotentialMap(
        [&](int x, int y) {
            ++sampled;
            if (x % 2 != 0 || y % 2 != 0 || x > 798 || y > 798) ++odd;
            return static_cast<float>(x + y);
        },
        [&](int x) { ranged.push_back(x); },
        [&](int x, const std::uint8_t* levels) {
            EXPECT_TRUE(ranged.size() == 400u) << "levels before the range was complete";
            shaded.push_back(x);
            // From 0 to hi = 0.05 * 1596 = 79.8: the first column rises with y to 255.
            if (x == 0) {
                EXPECT_EQ(levels[0], 0);
                EXPECT_EQ(levels[39], 249);  // 255 * 78 / 79.8
                EXPECT_EQ(levels[40], 255);
            }
        });
    EXPECT_EQ(odd, 0);
    EXPECT_EQ(sampled, 1 + 2 * 400 * 400);
    ASSERT_EQ(ranged.size(), 400u);
    ASSERT_EQ(shaded.size(), 400u);
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(ranged[i], 2 * i);
        EXPECT_EQ(shaded[i], 2 * i);
    }
}

}  // namespace
