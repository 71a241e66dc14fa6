#pragma once
// The equipotential walk: from a start pixel, step by step to the one of the four neighbours
// whose potential lies nearest to the start's, never straight back, until the walk comes home
// or has made EQUIPOTENTIAL_MAX_STEPS steps. It knows nothing of windows: the potential and
// the plotting are handed in, so the canvas, a test or a benchmark can all drive it.

#include <cmath>
#include <cstdint>

constexpr std::int32_t EQUIPOTENTIAL_MAX_STEPS = 50000;

// V(x, y) gives the potential (float) at an integer pixel; plot(x, y) marks a pixel the walk
// has stepped onto. The start pixel is marked only when the walk ends on it. Returns the number
// of steps made (pixels plotted).
//
// Of the four neighbours, taken as left, up, right, down, the one the walk has just come from
// is not evaluated and keeps the distance NOT_EVALUATED; it still takes part in the choice. On
// equal distances the later neighbour of that order wins: down over right over up over left.
namespace equipotential_detail {

inline constexpr float NOT_EVALUATED = 100000.0f;
inline constexpr float NO_MINIMUM = 10000000.0f;
enum Direction { Left, Up, Right, Down, None };
inline constexpr std::int32_t step_x[4] = {-1, 0, 1, 0};
inline constexpr std::int32_t step_y[4] = {0, -1, 0, 1};
// The neighbour not to evaluate after each move: the pixel just left.
inline constexpr int came_from[5] = {Right, Down, Left, Up, None};

// The walk itself, however the potential is evaluated: distances(x, y, skip, d) sets d[n] to
// |v0 - V| of neighbour n of (x, y) for every n but skip, and d[skip] to NOT_EVALUATED (skip is
// None on the first step).
template <class Distances, class Plot>
std::int32_t Walk(Distances&& distances, std::int32_t x0, std::int32_t y0, Plot&& plot) {
    std::int32_t x = x0;
    std::int32_t y = y0;
    int last = None;
    std::int32_t steps = 0;
    do {
        float d[4];
        distances(x, y, came_from[last], d);
        float min = NO_MINIMUM;
        for (int n = 0; n < 4; ++n)
            if (d[n] < min) min = d[n];
        int chosen = None;
        for (int n = 0; n < 4; ++n)
            if (d[n] == min) chosen = n;
        // Only a potential that is not a finite number leaves no neighbour at the minimum;
        // there is no way on from such a pixel.
        if (chosen == None) break;
        x += step_x[chosen];
        y += step_y[chosen];
        last = chosen;
        plot(x, y);
        ++steps;
    } while (!(x == x0 && y == y0) && steps < EQUIPOTENTIAL_MAX_STEPS);
    return steps;
}

}  // namespace equipotential_detail

template <class Potential, class Plot>
std::int32_t WalkEquipotential(Potential&& V, std::int32_t x0, std::int32_t y0, Plot&& plot) {
    using namespace equipotential_detail;
    const float v0 = static_cast<float>(V(x0, y0));
    return Walk(
        [&](std::int32_t x, std::int32_t y, int skip, float* d) {
            for (int n = 0; n < 4; ++n) {
                if (n == skip) {
                    d[n] = NOT_EVALUATED;
                } else {
                    const float v = static_cast<float>(V(x + step_x[n], y + step_y[n]));
                    d[n] = static_cast<float>(std::fabs(static_cast<double>(v0) - v));
                }
            }
        },
        x0, y0, plot);
}
