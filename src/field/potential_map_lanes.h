#pragma once
// The potential map of potential_map.h made fast: the samples of a column in vector lanes, the
// columns on the worker pool, and every sample computed once and kept for the second pass (both
// passes sample the same pixels). range_done and levels_done are called on the calling thread,
// column after column, with what MakePotentialMap over GlobalPotential gives them.

#include <cstdint>
#include <vector>

#include "base/worker_pool.h"
#include "field/potential_lanes.h"
#include "field/potential_map.h"

// MapLevels, eight samples at a time where the processor has the vectors for it.
void MapLevelsLanes(const float* samples, int count, const MapScale& scale, std::uint8_t* levels);

// The samples of every column, column after column: samples[column * MAP_SAMPLES + j] is the
// potential at (MAP_STEP column, MAP_STEP j). column_done(column) is called on the calling
// thread in column order, as soon as that column and all before it are there.
template <class ColumnDone>
void SamplePotentialMap(const ChargeLanes& charges, float* samples, ColumnDone&& column_done) {
    std::int32_t ys[MAP_SAMPLES];
    for (int j = 0; j < MAP_SAMPLES; ++j) ys[j] = j * MAP_STEP;
    poltrax::WorkerPool::Shared().RunInOrder(
        MAP_SAMPLES,
        [&](int column) {
            std::int32_t xs[MAP_SAMPLES];
            for (int j = 0; j < MAP_SAMPLES; ++j) xs[j] = column * MAP_STEP;
            GlobalPotentials(charges, xs, ys, MAP_SAMPLES, samples + column * MAP_SAMPLES);
        },
        column_done);
}

// As MakePotentialMap; the range found goes to *found when given.
template <class RangeDone, class LevelsDone>
MapScale MakePotentialMapLanes(const ladunek* table, int count, RangeDone&& range_done,
                               LevelsDone&& levels_done, MapRange* found = nullptr) {
    const ChargeLanes charges(table, count);
    std::vector<float> samples(MAP_SAMPLES * MAP_SAMPLES);
    MapRange range{};
    SamplePotentialMap(charges, samples.data(), [&](int column) {
        // The range starts from the sample at (0, 0), the first of column 0.
        if (column == 0) range = MapRange{samples[0], samples[0]};
        WidenMapRange(range, samples.data() + column * MAP_SAMPLES, MAP_SAMPLES);
        range_done(column * MAP_STEP);
    });
    if (found != nullptr) *found = range;
    const MapScale scale = ScaleOfMap(range);
    // The shades of the columns on the pool too, handed out in order.
    std::vector<std::uint8_t> levels(MAP_SAMPLES * MAP_SAMPLES);
    poltrax::WorkerPool::Shared().RunInOrder(
        MAP_SAMPLES,
        [&](int column) {
            MapLevelsLanes(samples.data() + column * MAP_SAMPLES, MAP_SAMPLES, scale,
                           levels.data() + column * MAP_SAMPLES);
        },
        [&](int column) {
            levels_done(column * MAP_STEP,
                        static_cast<const std::uint8_t*>(levels.data() + column * MAP_SAMPLES));
        });
    return scale;
}

// The map of a charge table into levels[column * MAP_SAMPLES + j], as PotentialMapOf.
inline MapScale PotentialMapOfLanes(const ladunek* table, int count, std::uint8_t* levels,
                                    MapRange* range = nullptr) {
    return MakePotentialMapLanes(
        table, count, [](int) {},
        [levels](int x, const std::uint8_t* column) {
            std::uint8_t* out = levels + (x / MAP_STEP) * MAP_SAMPLES;
            for (int j = 0; j < MAP_SAMPLES; ++j) out[j] = column[j];
        },
        range);
}
