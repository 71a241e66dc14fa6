#pragma once
// Field lines: from a start point, one-pixel steps along the field (the forward pass, away from
// positive charges) and then, from the same start, against it (the backward pass). Like the
// equipotential walk it knows nothing of windows: the potential and the drawing are handed in,
// so the canvas, a test or a benchmark all drive the same trace.
//
// The field at (x, y) comes from differences of the potential V between neighbouring pixels,
// with h = 0.5 and every position truncated toward zero to its pixel:
//   Ex = (V(x - h, y) - V(x + h, y)) / 2h,   Ey = (V(x, y - h) - V(x, y + h)) / 2h,
// so for x >= 0.5 Ex is the difference between the columns trunc(x - 0.5) and the one after
// it, and for 0 <= |x| < 0.5 both samples fall on column 0 and Ex = 0 (likewise Ey on row 0).
// A step is the unit vector s (Ex, Ey) / |E|, s = +1 forward and -1 backward.
//
// The automatic picture starts 9 lines per elementary charge on a circle of radius 30 about
// each charge, evenly spread from the +x direction towards +y.

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/numbers.h"
#include "field/canvas.h"
#include "field/ladunek.h"
#include "platform/gdi/wintypes.h"

constexpr std::int32_t FIELD_LINE_MAX_STEPS = 3000;
// A pass ends within this distance of a charge on both axes.
constexpr float FIELD_LINE_NEAR_CHARGE = 5.0f;
constexpr std::int32_t FIELD_LINES_PER_CHARGE = 9;
// The menu's largest charge has five elementary charges; a charge from a file with more gets no
// more lines than that, so the picture stays bounded at 50 x 45 lines.
constexpr std::int32_t FIELD_LINES_MAX_AROUND_CHARGE = 45;
constexpr float FIELD_LINE_START_RADIUS = 30.0f;

// How one pass ended.
struct FieldLinePass {
    float x = 0.0f;  // the last position
    float y = 0.0f;
    std::int32_t steps = 0;  // steps made, one segment each; a step of zero field makes none
};

struct FieldLine {
    FieldLinePass forward;
    FieldLinePass backward;
};

// One pass as the trace hands it to the drawing: the pixel it starts from, then the pixel each
// step ends on, so that step k is the segment from point k to point k + 1 (each step starts
// where the one before ended); empty for a pass that made no step. It is drawn as a move to the
// first point and a polyline through the rest.
using FieldLinePath = std::vector<POINT>;

// Appends the segment of one step, from (x1, y1) to (x2, y2).
inline void AddFieldLineStep(FieldLinePath& path, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2) {
    if (path.empty()) path.push_back(POINT{x1, y1});
    path.push_back(POINT{x2, y2});
}

// One pass from (x0, y0) in canvas coordinates, s = +1.0f forward or -1.0f backward.
// V(x, y) gives the potential (float) at an integer pixel; charges[0] .. charges[count - 1]
// are the charges of the near test; segment(x1, y1, x2, y2) draws one step, from the pixel of
// the position to the pixel of the next one (a line that leaves its end point out).
//
// Stored values are single precision and everything between them is formed in double. A pass
// ends after the step that takes it to x >= 800 or y >= 800 or exactly onto x = 0 or y = 0,
// within 5 pixels of a charge on both axes but on neither its row nor its column, or to 3000
// steps; a point of zero field ends it at once. Negative coordinates do not end a pass: a line
// that leaves across the left or top edge goes on being followed outside the canvas.
template <class Potential, class Segment>
FieldLinePass TraceFieldLinePass(Potential&& V, const ladunek* charges, int count, float x0,
                                 float y0, float s, Segment&& segment) {
    constexpr float h = 0.5f;
    constexpr float limit = static_cast<float>(CANVAS_SIDE);
    constexpr float max_count = static_cast<float>(FIELD_LINE_MAX_STEPS);
    // The pixel of a position: the single-precision value truncated toward zero.
    const auto pixel = [](double value) {
        return poltrax::truncate_to<std::int32_t>(static_cast<float>(value));
    };
    FieldLinePass pass;
    float x = x0;
    float y = y0;
    float steps = 0.0f;
    bool stop = false;
    do {
        const float v1 = static_cast<float>(V(pixel(x - static_cast<double>(h)), pixel(y)));
        const float v2 = static_cast<float>(V(pixel(x + static_cast<double>(h)), pixel(y)));
        const float ex = static_cast<float>((static_cast<double>(v1) - v2) / (2.0 * h));
        const float v3 = static_cast<float>(V(pixel(x), pixel(y - static_cast<double>(h))));
        const float v4 = static_cast<float>(V(pixel(x), pixel(y + static_cast<double>(h))));
        const float ey = static_cast<float>((static_cast<double>(v3) - v4) / (2.0 * h));
        const float e = static_cast<float>(
            std::sqrt(static_cast<double>(ex) * ex + static_cast<double>(ey) * ey));
        if (e == 0.0f) {
            steps = max_count;
        } else {
            const float dx = static_cast<float>(static_cast<double>(s) * ex / e);
            const float dy = static_cast<float>(static_cast<double>(s) * ey / e);
            const float nx = static_cast<float>(static_cast<double>(x) + dx);
            const float ny = static_cast<float>(static_cast<double>(y) + dy);
            segment(pixel(x), pixel(y), pixel(nx), pixel(ny));
            x = nx;
            y = ny;
            ++pass.steps;
            // On a charge's row or column a position never counts as near that charge.
            for (int k = 0; k < count; ++k) {
                const float ax =
                    static_cast<float>(std::fabs(static_cast<double>(x) - charges[k].x));
                const float ay =
                    static_cast<float>(std::fabs(static_cast<double>(y) - charges[k].y));
                if (ax != 0.0f && ay != 0.0f && ax < FIELD_LINE_NEAR_CHARGE &&
                    ay < FIELD_LINE_NEAR_CHARGE)
                    stop = true;
            }
            steps = static_cast<float>(static_cast<double>(steps) + 1.0);
        }
    } while (x < limit && y < limit && x != 0.0f && y != 0.0f && !stop && steps < max_count);
    pass.x = x;
    pass.y = y;
    return pass;
}

// The whole line through (x0, y0): the forward pass, then the backward pass from the same start.
template <class Potential, class Segment>
FieldLine TraceFieldLine(Potential&& V, const ladunek* charges, int count, float x0, float y0,
                         Segment&& segment) {
    FieldLine line;
    line.forward = TraceFieldLinePass(V, charges, count, x0, y0, 1.0f, segment);
    line.backward = TraceFieldLinePass(V, charges, count, x0, y0, -1.0f, segment);
    return line;
}

// The number of lines the automatic picture starts around a charge of q elementary charges:
// 9 |q|, at most FIELD_LINES_MAX_AROUND_CHARGE; none for q = 0.
std::int32_t FieldLinesAroundCharge(std::int16_t q);

struct FieldLineStart {
    float x = 0.0f;
    float y = 0.0f;
};

// The start at the angle theta (single precision) on the circle of radius 30 about the charge at
// (cx, cy): (cx + 30 cos theta, cy + 30 sin theta), each product and sum single precision.
FieldLineStart FieldLineStartAt(std::int16_t cx, std::int16_t cy, float theta);

// Start j of the n lines around the charge at (cx, cy), in canvas coordinates: at the angle
// theta = j 2 pi / n (pi = 3.1415927 in single precision) on the circle of radius 30, theta = 0
// in the +x direction and growing towards +y (clockwise on the screen). n must be positive.
FieldLineStart FieldLineStartAround(std::int16_t cx, std::int16_t cy, std::int32_t j,
                                    std::int32_t n);
