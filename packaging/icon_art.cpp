#include "icon_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The shapes in units of a 128 x 128 square, pixel (i, j) of a 128-pixel icon covering
// [i, i + 1) x [j, j + 1).
constexpr double kUnits = 128;
constexpr double kTileInset = 6, kTileRadius = 22, kTileBorder = 4;
constexpr double kAxis = 64;  // the charges' centres lie on it
constexpr double kPlusX = 34, kMinusX = 94;
constexpr double kDiscRadius = 18;
constexpr double kSignHalfLength = 10, kSignHalfWidth = 3;
constexpr double kLineHalfWidth = 3;
// How far above the axis each curved field line reaches (the ones below mirror them).
constexpr double kArcHeights[] = {15, 30};
// The straight lines leave each charge away from the other one, to the tile's border.
constexpr double kOuterLineEnd = 14;

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour kTile{250, 250, 245}, kBorder{120, 126, 136}, kLine{0, 128, 0},
    kPositive{214, 40, 40}, kNegative{31, 95, 191}, kSign{255, 255, 255};

std::string Hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// The circle through both charges that reaches height h above the axis: centre
// (mid, axis - h + r) with r = (g^2 + h^2) / 2h, g half the gap between the charges.
struct Arc {
    double centre_y, radius;
};
Arc ArcOf(double h) {
    const double g = (kMinusX - kPlusX) / 2;
    const double r = (g * g + h * h) / (2 * h);
    return {kAxis - h + r, r};
}

bool InTile(double u, double v, double inset) {
    const double lo = kTileInset + inset, hi = kUnits - kTileInset - inset;
    const double radius = kTileRadius - inset;
    if (u < lo || u >= hi || v < lo || v >= hi) return false;
    const double cu = std::clamp(u, lo + radius, hi - radius);
    const double cv = std::clamp(v, lo + radius, hi - radius);
    return std::hypot(u - cu, v - cv) <= radius;
}

// What lies at a point, topmost first; false where the desktop shows through. Lines are at least
// min_half_width thick each side, so that they still show at the smallest sizes.
bool ColourAt(double u, double v, double min_half_width, Colour& colour) {
    const double half_width = std::max(kLineHalfWidth, min_half_width);
    if (!InTile(u, v, 0)) return false;
    for (double x : {kPlusX, kMinusX}) {
        const double du = u - x, dv = v - kAxis;
        const bool across = std::abs(du) <= kSignHalfLength && std::abs(dv) <= kSignHalfWidth;
        const bool down =
            x == kPlusX && std::abs(dv) <= kSignHalfLength && std::abs(du) <= kSignHalfWidth;
        if (across || down) {
            colour = kSign;
            return true;
        }
        if (std::hypot(du, dv) <= kDiscRadius) {
            colour = x == kPlusX ? kPositive : kNegative;
            return true;
        }
    }
    bool line =
        u > kOuterLineEnd && u < kUnits - kOuterLineEnd && std::abs(v - kAxis) <= half_width;
    for (double h : kArcHeights) {
        const Arc arc = ArcOf(h);
        const double below = 2 * kAxis - v;  // the mirrored line below the axis
        for (double w : {v, below})
            line = line ||
                   (w < kAxis && std::abs(std::hypot(u - (kPlusX + kMinusX) / 2, w - arc.centre_y) -
                                          arc.radius) <= half_width);
    }
    colour = line ? kLine : InTile(u, v, kTileBorder) ? kTile : kBorder;
    return true;
}

}  // namespace

IconPixels DrawIcon(int side) {
    IconPixels out;
    if (side <= 0) return out;
    out.side = side;
    out.rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
    // Eight by eight samples a pixel, averaged by what covers them.
    constexpr int kSamples = 8;
    const double unit = kUnits / side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Colour c{};
                    if (!ColourAt((x + (sx + 0.5) / kSamples) * unit,
                                  (y + (sy + 0.5) / kSamples) * unit, 0.6 * unit, c))
                        continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++covered;
                }
            }
            if (covered == 0) continue;
            std::uint8_t* p = &out.rgba[4 * (static_cast<std::size_t>(y) * side + x)];
            p[0] = static_cast<std::uint8_t>(std::lround(r / covered));
            p[1] = static_cast<std::uint8_t>(std::lround(g / covered));
            p[2] = static_cast<std::uint8_t>(std::lround(b / covered));
            p[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
        }
    }
    return out;
}

std::string IconSvg() {
    char buffer[512];
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
                      "viewBox=\"0 0 128 128\">\n";
    const double size = kUnits - 2 * kTileInset;
    std::snprintf(buffer, sizeof buffer,
                  "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n"
                  "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n",
                  kTileInset, kTileInset, size, size, kTileRadius, Hex(kBorder).c_str(),
                  kTileInset + kTileBorder, kTileInset + kTileBorder, size - 2 * kTileBorder,
                  size - 2 * kTileBorder, kTileRadius - kTileBorder, Hex(kTile).c_str());
    svg += buffer;
    std::snprintf(buffer, sizeof buffer,
                  "  <g fill=\"none\" stroke=\"%s\" stroke-width=\"%g\">\n"
                  "    <path d=\"M %g %g H %g\"/>\n",
                  Hex(kLine).c_str(), 2 * kLineHalfWidth, kOuterLineEnd, kAxis,
                  kUnits - kOuterLineEnd);
    svg += buffer;
    for (double h : kArcHeights) {
        const Arc arc = ArcOf(h);
        // Above the axis clockwise from the positive charge, below it the other way; an arc
        // higher than half the gap is the larger part of its circle.
        const int large = h > (kMinusX - kPlusX) / 2 ? 1 : 0;
        for (int sweep : {1, 0}) {
            std::snprintf(buffer, sizeof buffer,
                          "    <path d=\"M %g %g A %g %g 0 %d %d %g %g\"/>\n", kPlusX, kAxis,
                          arc.radius, arc.radius, large, sweep, kMinusX, kAxis);
            svg += buffer;
        }
    }
    svg += "  </g>\n";
    std::snprintf(buffer, sizeof buffer,
                  "  <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>\n"
                  "  <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>\n",
                  kPlusX, kAxis, kDiscRadius, Hex(kPositive).c_str(), kMinusX, kAxis, kDiscRadius,
                  Hex(kNegative).c_str());
    svg += buffer;
    const double length = 2 * kSignHalfLength, width = 2 * kSignHalfWidth;
    std::snprintf(buffer, sizeof buffer,
                  "  <g fill=\"%s\">\n"
                  "    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"/>\n"
                  "    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"/>\n"
                  "    <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"/>\n"
                  "  </g>\n",
                  Hex(kSign).c_str(), kPlusX - kSignHalfLength, kAxis - kSignHalfWidth, length,
                  width, kPlusX - kSignHalfWidth, kAxis - kSignHalfLength, width, length,
                  kMinusX - kSignHalfLength, kAxis - kSignHalfWidth, length, width);
    svg += buffer;
    svg += "</svg>\n";
    return svg;
}
