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
    constexpr float NOT_EVALUATED = 100000.0f;
    constexpr float NO_MINIMUM = 10000000.0f;
    enum Direction { Left, Up, Right, Down, None };
    constexpr std::int32_t step_x[4] = {-1, 0, 1, 0};
    constexpr std::int32_t step_y[4] = {0, -1, 0, 1};
    constexpr int came_from[5] = {Right, Down, Left, Up, None};

    float v0;
    GlobalPotentials(charges, &x0, &y0, 1, &v0);
    std::int32_t x = x0;
    std::int32_t y = y0;
    int last = None;
    std::int32_t steps = 0;
    do {
        // The neighbours to evaluate, in the order left, up, right, down.
        std::int32_t nx[4], ny[4];
        int which[4];
        int n = 0;
        for (int k = 0; k < 4; ++k) {
            if (k == came_from[last]) continue;
            nx[n] = x + step_x[k];
            ny[n] = y + step_y[k];
            which[n++] = k;
        }
        float v[4];
        GlobalPotentials(charges, nx, ny, n, v);
        float d[4] = {NOT_EVALUATED, NOT_EVALUATED, NOT_EVALUATED, NOT_EVALUATED};
        for (int j = 0; j < n; ++j)
            d[which[j]] = static_cast<float>(std::fabs(static_cast<double>(v0) - v[j]));
        float min = NO_MINIMUM;
        for (int k = 0; k < 4; ++k)
            if (d[k] < min) min = d[k];
        int chosen = None;
        for (int k = 0; k < 4; ++k)
            if (d[k] == min) chosen = k;
        if (chosen == None) break;
        x += step_x[chosen];
        y += step_y[chosen];
        last = chosen;
        plot(x, y);
        ++steps;
    } while (!(x == x0 && y == y0) && steps < EQUIPOTENTIAL_MAX_STEPS);
    return steps;
}
