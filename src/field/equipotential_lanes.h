#pragma once
// The equipotential walk of equipotential.h with the neighbours of each step evaluated
// together, one lane each (three a step, four on the first). It takes the same steps and plots
// the same pixels as WalkEquipotential over GlobalPotential.

#include <cmath>
#include <cstdint>

#include "field/equipotential.h"
#include "field/potential_lanes.h"

template <class Plot>
std::int32_t WalkEquipotentialLanes(const ChargeLanes& charges, std::int32_t x0, std::int32_t y0,
                                    Plot&& plot) {
    using namespace equipotential_detail;
    float v0;
    GlobalPotentials(charges, &x0, &y0, 1, &v0);
    return Walk(
        [&](std::int32_t x, std::int32_t y, int skip, float* d) {
            // The neighbours to evaluate, in the order left, up, right, down.
            std::int32_t nx[4], ny[4];
            int which[4];
            int n = 0;
            for (int k = 0; k < 4; ++k) {
                if (k == skip) continue;
                nx[n] = x + step_x[k];
                ny[n] = y + step_y[k];
                which[n++] = k;
            }
            float v[4];
            GlobalPotentials(charges, nx, ny, n, v);
            for (int k = 0; k < 4; ++k) d[k] = NOT_EVALUATED;
            for (int j = 0; j < n; ++j)
                d[which[j]] = static_cast<float>(std::fabs(static_cast<double>(v0) - v[j]));
        },
        x0, y0, plot);
}
