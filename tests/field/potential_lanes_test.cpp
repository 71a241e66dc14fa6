/*
 * Holds each form of the batched potential sum to the one-pixel GlobalPotential, comparing bit
 * patterns rather than values. A charge table is first packed into a ChargeLanes, then
 * GlobalPotentials fills one float per point from separate x and y arrays. The parameterised tests
 * run once per form, and the last test checks which form is picked as best on this processor.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "field/potential.h"
#include "field/potential_lanes.h"
#include "layouts.h"

namespace {

// Through memcpy rather than std::bit_cast, which the browser build's library lacks.
std::uint32_t Bits(float v) {
    // Comparing patterns tells 0.0f from -0.0f, which == calls equal, and lets a NaN match an
    // identical NaN.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

class Lanes : public testing::TestWithParam<PotentialLanes> {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no form executes instructions the
        // processor lacks.
        if (!HavePotentialLanes(GetParam()))
            GTEST_SKIP() << PotentialLanesName(GetParam()) << " is not available on this processor";
    }
};

// Every lane must give GlobalPotential's float to the last bit, for batches of every length
// (whole vectors, part-filled ones, single points), points on the charges, next to them, on
// and off the canvas and far away, over layouts of every size.
TEST_P(Lanes, EqualTheOnePixelSumBitForBit) {
    // The fixed seed gives every form the same layouts and points within one build.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> canvas(0, 799);
    std::uniform_int_distribution<int> off(-2000, 2800);
    std::uniform_int_distribution<int> far(-70000, 70000);
    // Beyond 2^23 the pixel and its offsets no longer fit a float exactly: the roundings show.
    std::uniform_int_distribution<std::int32_t> huge(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int> near(-2, 2);
    // Length 0 is included; 37 makes four groups of eight with five left over.
    std::uniform_int_distribution<int> length(0, 37);
    for (int round = 0; round < 300; ++round) {
        const std::vector<ladunek> table = RandomLayout(random);
        const int count = static_cast<int>(table.size());
        const ChargeLanes lanes(table.data(), count);
        const int n = length(random);
        std::vector<std::int32_t> xs(n), ys(n);
        for (int k = 0; k < n; ++k) {
            // Out of 100: 0-14 on a charge, 15-29 within 2 pixels of one, 30-69 on the canvas,
            // 70-89 around it, 90-96 far. The last three are far in even rounds and huge in odd
            // ones.
            const int kind = percent(random);
            if (kind < 30) {
                // RandomLayout returns at least one charge, so the modulo never divides by zero.
                const ladunek& c = table[random() % count];
                xs[k] = c.x + (kind < 15 ? 0 : near(random));
                ys[k] = c.y + (kind < 15 ? 0 : near(random));
            } else if (kind < 70) {
                xs[k] = canvas(random);
                ys[k] = canvas(random);
            } else if (kind < 90) {
                xs[k] = off(random);
                ys[k] = off(random);
            } else if (kind < 97 || round % 2 == 0) {
                xs[k] = far(random);
                ys[k] = far(random);
            } else {
                xs[k] = huge(random);
                // Kind 97 makes only x huge, so a rounded offset meets an exact one.
                ys[k] = kind == 97 ? canvas(random) : huge(random);
            }
        }
        // The extra slot keeps its -1 unless a form stores a whole vector past a part-filled end.
        std::vector<float> have(n + 1, -1.0f);
        GlobalPotentials(GetParam(), lanes, xs.data(), ys.data(), n, have.data());
        for (int k = 0; k < n; ++k) {
            const float want = GlobalPotential(table.data(), count, xs[k], ys[k]);
            ASSERT_EQ(Bits(have[k]), Bits(want))
                << "round " << round << " point " << k << " of " << n << " at " << xs[k] << ","
                << ys[k] << ": have " << have[k] << " want " << want;
        }
        EXPECT_EQ(have[n], -1.0f) << "wrote past the last point";
    }
}

TEST_P(Lanes, TablesLongerThanTheWindowsAreSummedToo) {
    // The window never holds more than 50 charges; the sum itself takes any number.
    std::mt19937 random(8);
    std::uniform_int_distribution<int> canvas(0, 799), size(-5, 5);
    std::vector<ladunek> table(3 * MAX_CHARGES);
    for (ladunek& c : table) c.Set(canvas(random), canvas(random), size(random));
    const ChargeLanes lanes(table.data(), static_cast<int>(table.size()));
    std::vector<std::int32_t> xs, ys;
    for (int k = 0; k < 21; ++k) {
        // The first three points sit on charges' own pixels, where 0.71 q replaces the division by
        // a zero distance.
        xs.push_back(k < 3 ? table[k].x : canvas(random));
        ys.push_back(k < 3 ? table[k].y : canvas(random));
    }
    std::vector<float> have(xs.size());
    GlobalPotentials(GetParam(), lanes, xs.data(), ys.data(), static_cast<int>(xs.size()),
                     have.data());
    for (size_t k = 0; k < xs.size(); ++k)
        EXPECT_EQ(Bits(have[k]), Bits(GlobalPotential(table.data(), static_cast<int>(table.size()),
                                                      xs[k], ys[k])));
}

TEST_P(Lanes, EmptyTableGivesZeroEverywhere) {
    const ChargeLanes none(nullptr, 0);
    const std::int32_t xs[5] = {0, 400, -7, 799, 100000}, ys[5] = {0, 400, 3, -1, 5};
    // Starting from ones makes a slot left unwritten fail.
    float have[5] = {1, 1, 1, 1, 1};
    GlobalPotentials(GetParam(), none, xs, ys, 5, have);
    // Pattern 0 is +0.0f only; -0.0f has its sign bit set and would fail.
    for (float v : have) EXPECT_EQ(Bits(v), 0u);
}

INSTANTIATE_TEST_SUITE_P(Forms, Lanes,
                         testing::Values(PotentialLanes::Portable, PotentialLanes::Sse2,
                                         PotentialLanes::Avx2, PotentialLanes::Avx512),
                         [](const testing::TestParamInfo<PotentialLanes>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(PotentialLanesName(info.param));
                         });

TEST(Lanes, TheBestFormIsOneThisProcessorRuns) {
    EXPECT_TRUE(HavePotentialLanes(BestPotentialLanes()));
#if defined(__x86_64__)
    // SSE2 belongs to every x86-64 processor, so a vector form is available there.
    EXPECT_NE(BestPotentialLanes(), PotentialLanes::Portable);
    EXPECT_EQ(HavePotentialLanes(PotentialLanes::Avx2), __builtin_cpu_supports("avx2") != 0);
#endif
}

}  // namespace
