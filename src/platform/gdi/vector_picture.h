#pragma once
// A picture kept as the figures that drew it rather than as pixels: what the recording device
// of a context holds, and what the vector encoders (SVG, PDF, the printer) draw. Coordinates
// are the pixels of the recorded surface; a pixel (x, y) is the unit square from (x, y) to
// (x + 1, y + 1), its centre at (x + 0.5, y + 0.5). Items are drawn in order, each over the
// ones before it, and every one of them is opaque.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "wintypes.h"

struct VectorPoint {
    int x = 0, y = 0;
    friend bool operator==(const VectorPoint&, const VectorPoint&) = default;
};

// A stroke one pixel wide through the centres of the pixels, in order, its ends square so that
// the first and the last pixel are covered whole. One point is that one pixel.
struct VectorPolyline {
    COLORREF color = 0;
    std::vector<VectorPoint> points;
};

// count pixels in a row (or a column), step pixels apart: start, start + step, ...
struct VectorDots {
    COLORREF color = 0;
    VectorPoint start;
    bool vertical = false;
    int step = 1;
    int count = 0;
};

// Pixels with nothing in common but their colour.
struct VectorPixels {
    COLORREF color = 0;
    std::vector<VectorPoint> points;
};

// A rectangle or an ellipse over columns left..right-1 and rows top..bottom-1, outlined one
// pixel wide inside that box and filled inside the outline.
struct VectorFigure {
    bool ellipse = false;
    RECT box{};
    bool filled = false;
    COLORREF fill = 0;
    bool outlined = false;
    COLORREF outline = 0;
};

// A block of pixels as they are, width x height, row after row.
struct VectorImage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<COLORREF> pixels;
};

// One step of an outline; a curve's control points come before its end point.
struct VectorPathStep {
    enum Kind : std::uint8_t { kMove, kLine, kQuad, kCubic, kClose };
    Kind kind = kMove;
    double x[3] = {}, y[3] = {};
};

// Text as the outlines of its glyphs, filled (non-zero winding), and the text it shows.
struct VectorText {
    COLORREF color = 0;
    std::string text;  // UTF-8
    std::vector<VectorPathStep> outline;
};

using VectorItem =
    std::variant<VectorPolyline, VectorDots, VectorPixels, VectorFigure, VectorImage, VectorText>;

struct VectorPicture {
    int width = 0, height = 0;
    std::vector<VectorItem> items;
};
