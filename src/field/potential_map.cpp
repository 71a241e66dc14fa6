/*
 * Turns samples of the potential into byte shades: the extremes fix a scale, and each sample is
 * then placed on it. PotentialMapOf runs both passes over a charge table, so the potential is
 * evaluated afresh for the second one.
 */
#include "field/potential_map.h"

#include "base/numbers.h"
#include "field/potential.h"

// The range must already hold a sample, since it can only widen; a not-a-number fails both
// comparisons and changes nothing.
void WidenMapRange(MapRange& range, const float* samples, int count) {
    for (int j = 0; j < count; ++j) {
        const float v = samples[j];
        if (v > range.max) range.max = v;
        if (v < range.min) range.min = v;
    }
}

MapScale ScaleOfMap(const MapRange& range) {
    constexpr double kFraction = 0.05;
    return MapScale{static_cast<float>(range.max * kFraction),
                    static_cast<float>(range.min * kFraction)};
}

std::uint8_t MapLevel(float v, const MapScale& scale) {
    if (v > scale.hi) return 255;
    if (v < scale.lo) return 0;
    // Here lo <= v <= hi, so the quotient lies in 0..1 and only a flat field leaves it undefined.
    const double span = static_cast<double>(scale.hi) - scale.lo;
    // With lo = -5 and hi = 5, v = 0 gives 255 * 5 / 10 = 127.5, truncated to 127, the same shade
    // as a flat field.
    if (span == 0.0) return MAP_FLAT_LEVEL;
    return poltrax::truncate_to<std::uint8_t>(255.0 * (static_cast<double>(v) - scale.lo) / span);
}

void MapLevels(const float* samples, int count, const MapScale& scale, std::uint8_t* levels) {
    for (int j = 0; j < count; ++j) levels[j] = MapLevel(samples[j], scale);
}

// Both divisions drop the remainder: x = 798 gives 399000 / 800 = 498, then 49, or 99 in pass 1.
int MapProgress(int x, int pass) { return (x * 500 / CANVAS_SIDE) / 10 + 50 * pass; }

MapScale PotentialMapOf(const ladunek* charges, int count, std::uint8_t* levels, MapRange* range) {
    const auto V = [charges, count](int x, int y) { return GlobalPotential(charges, count, x, y); };
    const MapRange found = RangeOfMap(V, [](int) {});
    if (range != nullptr) *range = found;
    const MapScale scale = ScaleOfMap(found);
    LevelsOfMap(V, scale, [levels](int x, const std::uint8_t* column) {
        // Column x = 6 is the fourth, so it starts at 3 * 400 = 1200; levels needs room for
        // MAP_SAMPLES * MAP_SAMPLES bytes.
        std::uint8_t* out = levels + (x / MAP_STEP) * MAP_SAMPLES;
        for (int j = 0; j < MAP_SAMPLES; ++j) out[j] = column[j];
    });
    return scale;
}
