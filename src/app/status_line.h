#pragma once
// The status line below the client area: the pointer's canvas point and the field there in
// plain numbers, the distance and the potential difference to a reference point, and the
// potentials the potential map's end shades stand for.
//
// Every figure is one the window computes anyway: the position as the position readouts show
// it, V, E, Ex and Ey as the probe's readouts show them; only the way of writing them differs.

#include <string>

#include "field/potential_map.h"
#include "field/probe.h"

// A figure with four significant digits in plain decimal ("0.1440", "-12.35", "1235", "12350"),
// or in scientific form when it rounds to less than 1e-4 in size ("1.768e-05"). Zero is "0".
std::string StatusFigure(double value);

// The readouts' grid units of canvas point c: (c - 400) / 50 across, (400 - c) / 50 upward,
// as single-precision values, always a multiple of 0.02.
float GridUnitsX(int canvas_x);
float GridUnitsY(int canvas_y);

// A canvas point with the probe's readings there.
struct StatusPoint {
    int x = 0;
    int y = 0;
    ProbeReading reading;
};

// The straight distance between two canvas points in pixels and in grid units, and the
// potential difference V(to) - V(from) of their readings, each stored in single precision.
struct StatusSpan {
    float pixels = 0.0f;
    float grid_units = 0.0f;
    float potential_difference = 0.0f;
};
StatusSpan SpanBetween(const StatusPoint& from, const StatusPoint& to);

// "x=1.50 y=-2.00 (475, 500 px)  V=0.1440 E=0.01234 Ex=-0.01234 Ey=0.001234"
std::string PointerText(const StatusPoint& pointer);
// With the pointer over the view: "do odniesienia: 2.500 (125.0 px)  ΔV=-0.1234";
// without: where the reference point lies, "odniesienie: x=1.50 y=-2.00 (475, 500 px)".
std::string ReferenceText(const StatusPoint& reference, const StatusPoint* pointer);
// The potentials, on the readouts' scale, that the map's black and magenta stand for.
float MapLowPotential(const MapScale& scale);
float MapHighPotential(const MapScale& scale);
// "mapa: czarny 0.0001273, magenta 0.005112"
std::string MapScaleText(const MapScale& scale);
