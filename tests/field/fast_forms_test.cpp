// The fast field-line trace, map, probe and arrow against their plain forms over
// GlobalPotential, on random layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "base/worker_pool.h"
#include "field/field_line.h"
#include "field/field_line_lanes.h"
#include "field/potential.h"
#include "field/potential_map.h"
#include "field/potential_map_lanes.h"
#include "field/probe.h"
#include "field/probe_lanes.h"
#include "layouts.h"

namespace {

// Through memcpy rather than std::bit_cast, which the browser build's library lacks.
std::uint32_t Bits(float v) {
    // Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different, while a
    // NaN matches a NaN of the same bits, which == would never accept.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A point to start or probe from: on a charge, next to one, on the canvas, or off it.
std::pair<int, int> SomePoint(std::mt19937& random, const std::vector<ladunek>& table) {
    // Kinds 0 to 9 give a charge's own pixel, 10 to 29 one within 6 pixels on each axis, 30 to 79
    // the canvas, and 80 to 99 the wide range. The table must hold at least one charge, because
    // its size is the divisor when a charge is picked.
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> canvas(0, 799);
    std::uniform_int_distribution<int> off(-600, 1400);
    std::uniform_int_distribution<int> near(-6, 6);
    const int kind = percent(random);
    if (kind < 30) {
        const ladunek& c = table[random() % table.size()];
        // A braced list is evaluated left to right, so x takes its random number before y and a
        // seed keeps giving the same points. The same holds for the two returns below.
        return {c.x + (kind < 10 ? 0 : near(random)), c.y + (kind < 10 ? 0 : near(random))};
    }
    if (kind < 80) return {canvas(random), canvas(random)};
    return {off(random), off(random)};
}

using Segment = std::tuple<int, int, int, int>;

TEST(FastForms, FieldLinesDrawThePlainSegmentsAndEndWhereTheyEnd) {
    std::mt19937 random(314);
    std::uniform_real_distribution<float> fraction(0.0f, 1.0f);
    int long_passes = 0;
    for (int round = 0; round < 150; ++round) {
        const std::vector<ladunek> table = RandomLayout(random);
        const int count = static_cast<int>(table.size());
        const auto [px, py] = SomePoint(random, table);
        // Whole pixels as a click gives them, and fractional positions as the automatic
        // picture's starts are.
        const float x0 = static_cast<float>(px) + (round % 2 ? fraction(random) : 0.0f);
        const float y0 = static_cast<float>(py) + (round % 2 ? fraction(random) : 0.0f);
        std::vector<Segment> want, have;
        // The plain trace reports segment by segment, so want keeps them in drawing order, forward
        // pass first.
        const FieldLine w = TraceFieldLine(
            [&](int x, int y) { return GlobalPotential(table.data(), count, x, y); }, table.data(),
            count, x0, y0, [&](int a, int b, int c, int d) { want.emplace_back(a, b, c, d); });
        const FieldLine h =
            TraceFieldLineInOrder(table.data(), count, x0, y0,
                                  [&](const FieldLinePath& forward, const FieldLinePath& backward) {
                                      // This form hands over whole passes as lists of points, so
                                      // they are cut back into segments here: a path of 4 points
                                      // gives 3, and one of 0 or 1 points gives none. Starting k
                                      // at 1 also avoids computing size() - 1 on an empty path.
                                      // Forward must come before backward to match the order in
                                      // want.
                                      for (const FieldLinePath* pass : {&forward, &backward})
                                          for (size_t k = 1; k < pass->size(); ++k)
                                              have.emplace_back((*pass)[k - 1].x, (*pass)[k - 1].y,
                                                                (*pass)[k].x, (*pass)[k].y);
                                  });
        SCOPED_TRACE(testing::Message() << "round " << round << " from " << x0 << "," << y0);
        ASSERT_EQ(have, want);
        for (auto [hp, wp] : {std::pair{h.forward, w.forward}, std::pair{h.backward, w.backward}}) {
            EXPECT_EQ(hp.steps, wp.steps);
            // The segments hold whole pixels and would hide a drift smaller than a pixel, so the
            // end positions are compared as exact floats too.
            EXPECT_EQ(Bits(hp.x), Bits(wp.x));
            EXPECT_EQ(Bits(hp.y), Bits(wp.y));
            if (wp.steps > 500) ++long_passes;
        }
    }
    // A rounding difference has more steps to build up in a long pass. At most 300 passes are
    // counted, two for each of the 150 rounds, and more than 10 of them must exceed 500 steps.
    EXPECT_GT(long_passes, 10);
}

// Runs each map test with a given number of threads. The number is set on the shared pool rather
// than on the test, so TearDown has to put 0 back or it would carry over to the tests that follow.
class MapThreads : public testing::TestWithParam<int> {
protected:
    void SetUp() override { poltrax::WorkerPool::Shared().ForceThreads(GetParam()); }
    void TearDown() override { poltrax::WorkerPool::Shared().ForceThreads(0); }
};

TEST_P(MapThreads, MapHasThePlainRangeScaleAndEveryLevel) {
    // The seed depends on the thread count, so each count from 1 to 8 gets its own random layouts,
    // with seeds 28 to 35. The empty layout and the single charge are the same for all of them.
    std::mt19937 random(27 + GetParam());
    std::vector<std::vector<ladunek>> layouts = {RandomLayout(random), RandomLayout(random), {}};
    // A charge on even coordinates is sampled on its own pixel.
    ladunek on_sample;
    on_sample.Set(400, 400, -3);
    layouts.push_back({on_sample});
    std::vector<std::uint8_t> want(MAP_SAMPLES * MAP_SAMPLES), have(want.size());
    for (const std::vector<ladunek>& table : layouts) {
        const int count = static_cast<int>(table.size());
        MapRange want_range{}, have_range{};
        const MapScale w = PotentialMapOf(table.data(), count, want.data(), &want_range);
        std::vector<int> columns;
        // The first callback logs x and the second 1000 + x, so one list records both passes:
        // column 0 appears as 0 and later as 1000. Both append to the list without a lock, so the
        // test relies on their not being called at the same time, however many threads compute the
        // map.
        const MapScale h = MakePotentialMapLanes(
            table.data(), count, [&](int x) { columns.push_back(x); },
            [&](int x, const std::uint8_t* levels) {
                columns.push_back(1000 + x);
                // The map is stored column after column: the column at x = 3 * MAP_STEP fills the
                // MAP_SAMPLES bytes from 3 * MAP_SAMPLES on.
                std::copy(levels, levels + MAP_SAMPLES,
                          have.begin() + (x / MAP_STEP) * MAP_SAMPLES);
            },
            &have_range);
        SCOPED_TRACE(testing::Message() << count << " charges");
        EXPECT_EQ(Bits(h.hi), Bits(w.hi));
        EXPECT_EQ(Bits(h.lo), Bits(w.lo));
        EXPECT_EQ(Bits(have_range.max), Bits(want_range.max));
        EXPECT_EQ(Bits(have_range.min), Bits(want_range.min));
        ASSERT_EQ(have, want);
        // Each pass hands its columns out once each, left to right.
        ASSERT_EQ(columns.size(), 2u * MAP_SAMPLES);
        // All columns of the first pass must come before any of the second, hence the offset of
        // MAP_SAMPLES. The size was asserted above, so neither index can run past the end.
        for (int c = 0; c < MAP_SAMPLES; ++c) {
            EXPECT_EQ(columns[c], c * MAP_STEP);
            EXPECT_EQ(columns[MAP_SAMPLES + c], 1000 + c * MAP_STEP);
        }
    }
}

// Range leaves out its end, so the thread counts are 1 to 8.
INSTANTIATE_TEST_SUITE_P(OneToEight, MapThreads, testing::Range(1, 9));

TEST(FastForms, ProbeAndArrowReadTheFieldAsThePlainOnes) {
    std::mt19937 random(77);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<ladunek> table = RandomLayout(random);
        const int count = static_cast<int>(table.size());
        auto [cx, cy] = SomePoint(random, table);
        // The panel lies left of the view: the probe reaches negative canvas points, and the
        // sample columns around 0 are the odd ones.
        if (round % 10 == 0) cx = round % 20 == 0 ? 0 : -1;
        const auto V = [&](int x, int y) { return GlobalPotential(table.data(), count, x, y); };
        const ChargeLanes lanes(table.data(), count);
        const ProbeReading w = ProbeField(V, cx, cy);
        const ProbeReading h = ProbeFieldLanes(lanes, cx, cy);
        SCOPED_TRACE(testing::Message() << "round " << round << " at " << cx << "," << cy);
        EXPECT_EQ(Bits(h.V), Bits(w.V));
        EXPECT_EQ(Bits(h.E), Bits(w.E));
        EXPECT_EQ(Bits(h.Ex), Bits(w.Ex));
        EXPECT_EQ(Bits(h.Ey), Bits(w.Ey));
        // Both arrow forms get the same second point, offset from the probed one: (200, 300) gives
        // x = 150 and y = 150.
        const int x = cx + 100 - 150, y = cy - 150;
        const ArrowFigure wa = TestChargeArrow(V, cx, cy, x, y);
        const ArrowFigure ha = TestChargeArrowLanes(lanes, cx, cy, x, y);
        // Ties all six coordinates of each figure together, so one comparison covers the tip and
        // both corners of the head.
        EXPECT_EQ(std::tie(ha.tip_x, ha.tip_y, ha.x1, ha.y1, ha.x2, ha.y2),
                  std::tie(wa.tip_x, wa.tip_y, wa.x1, wa.y1, wa.x2, wa.y2));
    }
}

// The map's shades eight at a time against the one-sample rule: samples around and at the
// scale's ends, beyond them, infinite and not numbers, on flat and narrow scales.
TEST(FastForms, MapLevelsAreTheOneSampleLevels) {
    std::mt19937 random(315);
    std::uniform_real_distribution<float> around(-3.0f, 3.0f);
    const float specials[] = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1e30f, -1e30f, 1e-30f};
    const MapScale scales[] = {{1.0f, -1.0f},     {0.5f, 0.5f},    {2.0f, 1.999999f},
                               {0.0f, 0.0f},      {1e30f, -1e30f}, {INFINITY, -INFINITY},
                               {1.0f, -INFINITY}, {INFINITY, 0.0f}};
    for (const MapScale& scale : scales) {
        std::vector<float> samples;
        // 997 is 124 * 8 + 5, so a pass of eight at a time leaves 5 samples over and the tail is
        // tested as well.
        for (int k = 0; k < 997; ++k) {
            // Kind 0 falls on k = 0, 5, 10, 15 and so on, where k % 8 runs 0, 5, 2, 7, 4, 1, 6, 3
            // and so reaches all eight specials. Kind 1 falls on k = 1, 6, 11 and so on, taking hi
            // and lo in turn. Kinds 2 to 4 are random, spread to three times hi's magnitude but at
            // least from -3 to 3, so they also land beyond the scale's ends.
            const int kind = k % 5;
            samples.push_back(kind == 0   ? specials[k % 8]
                              : kind == 1 ? (k % 2 ? scale.hi : scale.lo)
                                          : around(random) * std::max(1.0f, std::fabs(scale.hi)));
        }
        std::vector<std::uint8_t> have(samples.size());
        MapLevelsLanes(samples.data(), static_cast<int>(samples.size()), scale, have.data());
        for (size_t k = 0; k < samples.size(); ++k)
            ASSERT_EQ(have[k], MapLevel(samples[k], scale))
                << samples[k] << " on " << scale.lo << ".." << scale.hi;
    }
}

}  // namespace
