#include "field/arrow_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/numbers.h"

namespace {

using i128 = __int128;

std::int64_t Truncate(double value) { return poltrax::truncate_to<std::int64_t>(value); }

std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

i128 CeilDiv(i128 a, i128 b) {  // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// A fraction n / d with d > 0.
struct Ratio {
    i128 n, d;
};
bool Less(Ratio a, Ratio b) { return a.n * b.d < b.n * a.d; }

}  // namespace

ArrowFigure ArrowGeometry(FieldDifference f, std::int32_t x, std::int32_t y) {
    float fx = f.x;
    const float fy = f.y;
    const std::int64_t tip_x = Truncate(x + ARROW_SCALE * fx);
    const std::int64_t tip_y = Truncate(y + ARROW_SCALE * fy);

    // The tip is fixed; a zero x difference is replaced only to find the head's direction.
    if (fx == 0.0f) fx = 0.0001f;
    const float a = static_cast<float>(std::atan(static_cast<double>(fy) / fx));
    const float sx = static_cast<float>(ARROW_SCALE * fx);
    const float sy = static_cast<float>(ARROW_SCALE * fy);
    const double turn_cos = std::cos(-static_cast<double>(a));
    const double turn_sin = std::sin(-static_cast<double>(a));
    // Along the x axis: u is plus or minus the shaft's length, w about 0.
    float u = static_cast<float>(sx * turn_cos - sy * turn_sin);
    float w = static_cast<float>(sx * turn_sin + sy * turn_cos);
    // Back from the tip toward the tail.
    u = static_cast<float>(fx < 0.0f ? u + 5.0 : u - 5.0);
    const double back_cos = std::cos(static_cast<double>(a));
    const double back_sin = std::sin(static_cast<double>(a));
    w = static_cast<float>(w - 5.0);
    const std::int64_t x1 = Truncate(u * back_cos - w * back_sin) + x;
    const std::int64_t y1 = Truncate(u * back_sin + w * back_cos) + y;
    w = static_cast<float>(w + 10.0);
    const std::int64_t x2 = Truncate(u * back_cos - w * back_sin) + x;
    const std::int64_t y2 = Truncate(u * back_sin + w * back_cos) + y;

    ArrowFigure figure;
    if (std::llabs(tip_x - x) <= ARROW_FAR_TIP && std::llabs(tip_y - y) <= ARROW_FAR_TIP) {
        // The corners lie a few pixels from the tip (a little more where single precision
        // rounds a long shaft), so they fit as well as the tip does.
        figure.tip_x = ToInt32(tip_x);
        figure.tip_y = ToInt32(tip_y);
        figure.x1 = ToInt32(x1);
        figure.y1 = ToInt32(y1);
        figure.x2 = ToInt32(x2);
        figure.y2 = ToInt32(y2);
        return figure;
    }
    // The head lies out of every window's reach: the shaft alone, ending where its lines to
    // the corners and back have no length and draw nothing.
    const LineEnd end = ShortenedLineEnd(x, y, tip_x, tip_y, ARROW_REACH);
    figure.tip_x = figure.x1 = figure.x2 = ToInt32(end.x);
    figure.tip_y = figure.y1 = figure.y2 = ToInt32(end.y);
    return figure;
}

LineEnd ShortenedLineEnd(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                         std::int64_t reach) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t d_major = x_major ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t d_minor = x_major ? std::llabs(dy) : std::llabs(dx);
    if (d_major <= reach) return {x1, y1};
    const int s_major = (x_major ? dx : dy) > 0 ? 1 : -1;
    const int s_minor = (x_major ? dy : dx) > 0 ? 1 : -1;

    // A line sets at step i the minor offset k(i) = ceil((2 d_minor i - d_major) / (2 d_major))
    // (the midpoint rule, ties toward the start). Another slope p / q gives the same k(i)
    // exactly when (2 k(i) - 1) / 2i < p / q <= (2 k(i) + 1) / 2i; over i = 1 .. reach these
    // bounds leave an interval (low, high] around the slope, and a fraction of small
    // denominator is taken from it.
    Ratio slope{0, 1};
    if (d_minor == d_major) {
        slope = {1, 1};
    } else if (d_minor != 0) {
        Ratio low{-1, 1}, high{1, 0};  // high starts as infinity
        for (std::int64_t i = 1; i <= reach; ++i) {
            const i128 k = CeilDiv(i128{2} * d_minor * i - d_major, i128{2} * d_major);
            const Ratio lo{2 * k - 1, i128{2} * i}, hi{2 * k + 1, i128{2} * i};
            if (Less(low, lo)) low = lo;
            if (high.d == 0 || Less(hi, high)) high = hi;
        }
        // The slope must stay below 1, or the line would change its major axis.
        if (low.n < 0)
            slope = {0, 1};
        else if (high.n < high.d)
            slope = high;
        else
            slope = {low.n + 1, low.d + 1};  // the mediant of low and 1, strictly between
    }
    // Scaled so that the line is longer than reach steps.
    const i128 m = reach / slope.d + 1;
    const std::int64_t major = static_cast<std::int64_t>(slope.d * m) * s_major;
    const std::int64_t minor = static_cast<std::int64_t>(slope.n * m) * s_minor;
    return x_major ? LineEnd{x0 + major, y0 + minor} : LineEnd{x0 + minor, y0 + major};
}
