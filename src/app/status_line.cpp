#include "app/status_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/i18n.h"

namespace {

constexpr int kSignificantDigits = 4;
// The smallest size written in plain decimal.
constexpr int kLowestPlainExponent = -4;
constexpr double kGridCell = 50.0;

}  // namespace

std::string StatusFigure(double value) {
    if (value == 0.0) return "0";
    if (!std::isfinite(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // The C library rounds the exact binary value to four digits; the exponent is that of the
    // rounded figure, so 0.99996 comes out as 1.000e+00.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1, value);
    const char* e = std::strchr(scientific, 'e');
    const int exponent = std::atoi(e + 1);
    if (exponent < kLowestPlainExponent) return scientific;

    std::string digits;
    for (const char* c = scientific; c != e; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    std::string out = value < 0 ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (exponent + 1 >= kSignificantDigits) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent + 1 - kSignificantDigits), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

float GridUnitsX(int canvas_x) { return static_cast<float>((2 * canvas_x - 800) / 100.0); }
float GridUnitsY(int canvas_y) { return static_cast<float>(-(2 * canvas_y - 800) / 100.0); }

StatusSpan SpanBetween(const StatusPoint& from, const StatusPoint& to) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    StatusSpan span;
    span.pixels = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    span.grid_units = static_cast<float>(static_cast<double>(span.pixels) / kGridCell);
    span.potential_difference =
        static_cast<float>(static_cast<double>(to.reading.V) - static_cast<double>(from.reading.V));
    return span;
}

namespace {

// Grid units are whole multiples of 0.02: two decimals write them exactly.
std::string GridFigure(float units) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(units));
    // No "-0.00": the value is an exact multiple of 0.02, so only zero itself can print so.
    if (std::strcmp(text, "-0.00") == 0) return "0.00";
    return text;
}

std::string PlaceText(const StatusPoint& p) {
    // TRANSLATORS: the pointer's point in the status line: x and y in grid cells, then pixels.
    return Fill(Tr("x=%1 y=%2 (%3, %4 px)"), GridFigure(GridUnitsX(p.x)),
                GridFigure(GridUnitsY(p.y)), p.x, p.y);
}

}  // namespace

std::string PointerText(const StatusPoint& pointer) {
    const ProbeReading& r = pointer.reading;
    return PlaceText(pointer) + "  V=" + StatusFigure(r.V) + " E=" + StatusFigure(r.E) +
           " Ex=" + StatusFigure(r.Ex) + " Ey=" + StatusFigure(r.Ey);
}

std::string ReferenceText(const StatusPoint& reference, const StatusPoint* pointer) {
    // TRANSLATORS: where the reference point (of a voltmeter and a tape) lies.
    if (pointer == nullptr) return Fill(Tr("odniesienie: %1"), PlaceText(reference));
    const StatusSpan span = SpanBetween(reference, *pointer);
    // TRANSLATORS: the distance from the reference point in grid cells and in pixels, and the
    // potential difference V(pointer) - V(reference).
    return Fill(Tr("do odniesienia: %1 (%2 px)  \xCE\x94V=%3"), StatusFigure(span.grid_units),
                StatusFigure(span.pixels), StatusFigure(span.potential_difference));
}

float MapLowPotential(const MapScale& scale) {
    return static_cast<float>(static_cast<double>(PiEp) * scale.lo);
}
float MapHighPotential(const MapScale& scale) {
    return static_cast<float>(static_cast<double>(PiEp) * scale.hi);
}

std::string MapScaleText(const MapScale& scale) {
    // TRANSLATORS: the potentials the map's black (lowest) and magenta (highest) stand for.
    return Fill(Tr("mapa: czarny %1, magenta %2"), StatusFigure(MapLowPotential(scale)),
                StatusFigure(MapHighPotential(scale)));
}
