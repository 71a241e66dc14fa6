#pragma once
// The probe and the test-charge arrow of probe.h and arrow_geometry.h with their potential
// samples (five for the probe, four for the arrow) evaluated together, one vector lane each;
// the readouts and the figure are then formed by the very same code from those samples.

#include <cstdint>

#include "field/arrow_geometry.h"
#include "field/potential_lanes.h"
#include "field/probe.h"

// The potential at a few pixels, evaluated together, each pixel once, then read back by pixel.
// (The samples of the probe and of the arrow fall on three pixels only, away from column and
// row 0: the point itself is its own right and lower sample.)
class PixelPotentials {
public:
    static constexpr int MAX_PIXELS = 8;

    PixelPotentials(const ChargeLanes& charges, const std::int32_t* xs, const std::int32_t* ys,
                    int n)
        : charges_(charges), n_(0) {
        for (int k = 0; k < n && k < MAX_PIXELS; ++k) {
            bool seen = false;
            for (int j = 0; j < n_; ++j) seen = seen || (xs_[j] == xs[k] && ys_[j] == ys[k]);
            if (seen) continue;
            xs_[n_] = xs[k];
            ys_[n_] = ys[k];
            ++n_;
        }
        GlobalPotentials(charges, xs_, ys_, n_, values_);
    }

    // The potential at (x, y); a pixel outside the set is evaluated on its own.
    float operator()(std::int32_t x, std::int32_t y) const {
        for (int k = 0; k < n_; ++k)
            if (xs_[k] == x && ys_[k] == y) return values_[k];
        float v;
        GlobalPotentials(charges_, &x, &y, 1, &v);
        return v;
    }

private:
    const ChargeLanes& charges_;
    int n_;
    std::int32_t xs_[MAX_PIXELS], ys_[MAX_PIXELS];
    float values_[MAX_PIXELS];
};

// ProbeField at (cx, cy).
inline ProbeReading ProbeFieldLanes(const ChargeLanes& charges, std::int32_t cx, std::int32_t cy) {
    const std::int32_t xs[5] = {cx, SampleBelow(cx), SampleAbove(cx), cx, cx};
    const std::int32_t ys[5] = {cy, cy, cy, SampleBelow(cy), SampleAbove(cy)};
    return ProbeField(PixelPotentials(charges, xs, ys, 5), cx, cy);
}

// TestChargeArrow for a pointer at client point (x, y) over canvas point (cx, cy).
inline ArrowFigure TestChargeArrowLanes(const ChargeLanes& charges, std::int32_t cx,
                                        std::int32_t cy, std::int32_t x, std::int32_t y) {
    const std::int32_t xs[4] = {SampleBelow(cx), SampleAbove(cx), cx, cx};
    const std::int32_t ys[4] = {cy, cy, SampleBelow(cy), SampleAbove(cy)};
    return TestChargeArrow(PixelPotentials(charges, xs, ys, 4), cx, cy, x, y);
}
