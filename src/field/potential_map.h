#pragma once
// The potential map: the potential sampled on every second pixel of the 800 x 800 canvas and
// turned into shades from black (lowest) to magenta (highest), one shade per 2 x 2 block whose
// top-left pixel is the sample.
//
// The scale runs from lo = 0.05 min to hi = 0.05 max, where max and min are the extreme samples:
//   level = 255                                  when v > hi,
//           0                                    when v < lo,
//           trunc(255 (v - lo) / (hi - lo))      otherwise, formed in double.
// Around a charge the potential grows without bound, so most of the field would be one end shade
// on a scale taken over the full range; a twentieth of it shows the field between the charges.
// A flat field (hi = lo, as with no charges at all) has no scale; it gets the middle shade,
// where zero potential lies between equal and opposite charges.
//
// The map is made in two passes over the columns x = 0, 2, ..., 798, left to right: the range
// first, then the levels. Each column of either pass depends only on the potential and, in the
// second pass, on the scale, so columns can be computed apart and handed on in order.

#include <cstdint>

#include "field/canvas.h"
#include "field/ladunek.h"

constexpr int MAP_STEP = 2;                          // sample spacing; the side of one block
constexpr int MAP_SAMPLES = CANVAS_SIDE / MAP_STEP;  // samples in one column, and columns
constexpr std::uint8_t MAP_FLAT_LEVEL = 127;         // the shade of a field without a scale

// The extreme samples so far.
struct MapRange {
    float max;
    float min;
};

// The ends of the shading scale, stored in single precision.
struct MapScale {
    float hi;
    float lo;
};

// The samples of column x, top to bottom: samples[j] = V(x, 2 j).
template <class Potential>
void SampleMapColumn(Potential&& V, int x, float* samples) {
    for (int j = 0; j < MAP_SAMPLES; ++j) samples[j] = static_cast<float>(V(x, j * MAP_STEP));
}

// Takes samples[0] .. samples[count - 1] into the range, in order, with strict comparisons.
void WidenMapRange(MapRange& range, const float* samples, int count);

// hi = 0.05 max and lo = 0.05 min.
MapScale ScaleOfMap(const MapRange& range);

// The shade of one sample, 0..255.
std::uint8_t MapLevel(float v, const MapScale& scale);

// The shades of samples[0] .. samples[count - 1].
void MapLevels(const float* samples, int count, const MapScale& scale, std::uint8_t* levels);

// The progress readout after column x of the first (pass 0) or second (pass 1) pass: 0..49,
// then 50..99; each value stands for 8 columns.
int MapProgress(int x, int pass);

// The first pass: the range of every sample, starting from V(0, 0); range_done(x) is called
// after column x has been taken in.
template <class Potential, class RangeDone>
MapRange RangeOfMap(Potential&& V, RangeDone&& range_done) {
    float samples[MAP_SAMPLES];
    const float first = static_cast<float>(V(0, 0));
    MapRange range{first, first};
    for (int x = 0; x < CANVAS_SIDE; x += MAP_STEP) {
        SampleMapColumn(V, x, samples);
        WidenMapRange(range, samples, MAP_SAMPLES);
        range_done(x);
    }
    return range;
}

// The second pass: the shades of each column, handed to levels_done(x, levels) with levels[j]
// the shade of the block at (x, 2 j).
template <class Potential, class LevelsDone>
void LevelsOfMap(Potential&& V, const MapScale& scale, LevelsDone&& levels_done) {
    float samples[MAP_SAMPLES];
    std::uint8_t levels[MAP_SAMPLES];
    for (int x = 0; x < CANVAS_SIDE; x += MAP_STEP) {
        SampleMapColumn(V, x, samples);
        MapLevels(samples, MAP_SAMPLES, scale, levels);
        levels_done(x, static_cast<const std::uint8_t*>(levels));
    }
}

// The whole map in its order of work: the range, then the shades. Returns the scale used.
template <class Potential, class RangeDone, class LevelsDone>
MapScale MakePotentialMap(Potential&& V, RangeDone&& range_done, LevelsDone&& levels_done) {
    const MapScale scale = ScaleOfMap(RangeOfMap(V, range_done));
    LevelsOfMap(V, scale, levels_done);
    return scale;
}

// The map of a charge table (see GlobalPotential) into levels[column * MAP_SAMPLES + j], the
// shade of the block at (2 column, 2 j). Returns the scale; the range goes to *range when given.
MapScale PotentialMapOf(const ladunek* charges, int count, std::uint8_t* levels,
                        MapRange* range = nullptr);
