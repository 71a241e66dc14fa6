#pragma once
// Placing a charge precisely: the point and charge typed into the placing dialog, checked as
// they are typed, and the lattice a click snaps to while Ctrl is held.

#include <string>
#include <vector>

// The units the dialog's x and y are typed in.
enum class PlaceUnit {
    Grid,    // grid units about the axes' crossing, y upward, in steps of 0.02 (one pixel)
    Pixels,  // canvas pixels, (0, 0) at the top left, y downward
};

struct PlaceChargeFields {
    std::string x;
    std::string y;
    std::string q;
    PlaceUnit unit = PlaceUnit::Grid;
};

// What the fields ask for: the canvas point and the charge, or what is wrong with each bad
// field, one sentence each, in the order x, y, charge.
struct PlaceChargeCheck {
    std::vector<std::string> problems;
    int x = 0;
    int y = 0;
    int q = 0;
    bool ok() const { return problems.empty(); }
};

// Points from -8 to 8 grid units (0 to 800 pixels) on both axes: the canvas and its edge; a
// whole charge from -5 to 5, not 0. A decimal point may be a comma.
PlaceChargeCheck CheckPlaceCharge(const PlaceChargeFields& fields);

// The same point in the other units, for a dialog whose user switches them: the field as it
// would read there, or the text unchanged when it does not hold a valid coordinate.
std::string ConvertPlaceCoordinate(const std::string& text, bool vertical, PlaceUnit from,
                                   PlaceUnit to);

// The lattice of half grid cells: a click with Ctrl held goes to the nearest canvas point whose
// coordinates are both multiples of LATTICE_STEP.
constexpr int LATTICE_STEP = 25;

// The nearest multiple of LATTICE_STEP to a canvas coordinate; the lattice goes on beyond the
// canvas. A remainder of 12 goes down and 13 up, on either side of zero.
int SnapToLattice(int canvas_coordinate);
