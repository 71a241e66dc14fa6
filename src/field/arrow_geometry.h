#pragma once
// The test-charge arrow: where its tip and the two back corners of its head lie for a pointer
// at client point (x, y), from the raw field differences Fx, Fy there (see probe.h).
//
// The tail is the pointer; the tip lies 100000 pixels per unit of potential difference away
// along the force on a positive charge: (t(x + 100000 Fx), t(y + 100000 Fy)), t() truncating
// toward zero. The head is found by turning the shaft S = 100000 F onto the x axis by the
// angle a = atan(Fy / Fx) (Fx = 0 taken as 0.0001, so the head of a vertical shaft leans
// toward +x), stepping 5 pixels back from the tip toward the tail and 5 to each side, and
// turning back. The figure is drawn as the polyline tail, tip, first corner, second corner,
// tip.
//
// Within a few pixels of a charge the tip lies millions of pixels away. Such a tip is kept
// exactly as long as it lies within ARROW_FAR_TIP of the tail; beyond that the head cannot be
// seen from any window, and the figure becomes the shaft alone, cut off at a nearer end point
// chosen so that the shaft's line draws the very same pixels as the line to the true tip for
// its first ARROW_REACH steps, which cover every place the figure may be drawn (client and
// canvas coordinates are 16-bit). So what is drawn is always the visible part of the true
// arrow, and every coordinate fits the drawing layer.

#include <cstdint>

#include "field/probe.h"

inline constexpr double ARROW_SCALE = 100000.0;         // pixels per unit of potential difference
inline constexpr std::int64_t ARROW_FAR_TIP = 1 << 30;  // farthest tip kept as it is, per axis
inline constexpr std::int64_t ARROW_REACH = 1 << 17;    // steps of a cut-off shaft kept exact

struct ArrowFigure {
    std::int32_t tip_x = 0, tip_y = 0;
    std::int32_t x1 = 0, y1 = 0;  // first back corner of the head
    std::int32_t x2 = 0, y2 = 0;  // second back corner
};

ArrowFigure ArrowGeometry(FieldDifference f, std::int32_t x, std::int32_t y);

// The arrow of a pointer at client point (x, y) over canvas point (cx, cy).
template <class Potential>
ArrowFigure TestChargeArrow(Potential&& V, std::int32_t cx, std::int32_t cy, std::int32_t x,
                            std::int32_t y) {
    return ArrowGeometry(FieldDifferences(V, cx, cy), x, y);
}

struct LineEnd {
    std::int64_t x = 0, y = 0;
};

// An end point for a line from (x0, y0) toward (x1, y1) that lies more than reach steps (and
// at most 3 reach + 1) from the start along the line's major axis and whose line sets the same
// pixels as the line to (x1, y1) at steps 0 .. reach. A line no longer than reach steps keeps
// its own end. reach >= 1; the coordinates may lie up to 2^40 apart.
LineEnd ShortenedLineEnd(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                         std::int64_t reach);
