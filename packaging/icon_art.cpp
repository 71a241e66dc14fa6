#include "icon_art.h"

#include <cmath>
#include <cstring>

namespace {

// Shapes in the resource's own units: the 32 x 32 square, pixel (i, j) covering
// [i, i + 1) x [j, j + 1).
constexpr double kBandTop = 5, kBandBottom = 27;
constexpr double kAxis = 16.5;                    // the charges' centres lie on it
constexpr double kPlusX = 8.5, kMinusX = 23.5;
constexpr double kDiscRadius = 4.5;
constexpr double kSignHalfLength = 2.5, kStrokeHalf = 0.5;
// The field lines above the axis end their arcs this high; those below mirror them.
constexpr double kArcTops[] = {5.0, 9.5, 13.5};

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour kBand{128, 128, 128}, kLine{192, 192, 192}, kDisc{0, 0, 0},
    kSign{255, 255, 255};

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The circle through both charges whose arc on the side of the axis reaches height top:
// centre (16, axis + e) and radius |h + e| with h = axis - top, from h^2 + 2 h e = 7.5^2.
bool OnArc(double u, double v, double top) {
    const double half_gap = (kMinusX - kPlusX) / 2;
    const double h = kAxis - top;
    const double e = (half_gap * half_gap - h * h) / (2 * h);
    const double cx = (kPlusX + kMinusX) / 2, cy = kAxis + e, r = h + e;
    const double d = std::hypot(u - cx, v - cy);
    return std::abs(d - std::abs(r)) <= kStrokeHalf && v < kAxis;
}

// What lies at a point, topmost first; false where the desktop shows through.
bool ColourAt(double u, double v, Colour& colour) {
    for (double x : {kPlusX, kMinusX}) {
        const double du = u - x, dv = v - kAxis;
        const bool across = std::abs(du) <= kSignHalfLength && std::abs(dv) <= kStrokeHalf;
        const bool down = x == kPlusX && std::abs(dv) <= kSignHalfLength && std::abs(du) <= kStrokeHalf;
        if (across || down) {
            colour = kSign;
            return true;
        }
        if (std::hypot(du, dv) <= kDiscRadius) {
            colour = kDisc;
            return true;
        }
    }
    if (v < kBandTop || v >= kBandBottom) return false;
    bool line = u > kPlusX && u < kMinusX && std::abs(v - kAxis) <= kStrokeHalf;
    for (double top : kArcTops)
        line = line || OnArc(u, v, top) || OnArc(u, 2 * kAxis - v, top);
    colour = line ? kLine : kBand;
    return true;
}

}  // namespace

IconPixels IconFromResource(const IconResource& icon) {
    IconPixels out;
    out.side = 32;
    out.rgba.assign(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        const char* row = icon.rows[y];
        if (row == nullptr || std::strlen(row) < 32) return {};
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = &out.rgba[4 * (y * 32 + x)];
            if (row[x] == '.') continue;
            const int index = Digit(row[x]);
            if (index < 0) return {};
            const COLORREF c = icon.palette[index];
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
            p[3] = 255;
        }
    }
    return out;
}

IconPixels DrawIcon(int side) {
    IconPixels out;
    if (side <= 0) return out;
    out.side = side;
    out.rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
    // Eight by eight samples a pixel, averaged by what covers them.
    constexpr int kSamples = 8;
    const double unit = 32.0 / side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Colour c{};
                    if (!ColourAt((x + (sx + 0.5) / kSamples) * unit,
                                  (y + (sy + 0.5) / kSamples) * unit, c))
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
