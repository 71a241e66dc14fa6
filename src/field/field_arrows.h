#pragma once
// Arrows of the field on a lattice over the canvas: at every node (x, y) with x and y whole
// multiples of 25 from 25 to 775, unless a charge lies within 12 pixels of it, an arrow of 20
// pixels from the node along the field E there (the probe's Ex and Ey; canvas y grows
// downward, so the arrow's y step is -Ey), with the test-charge arrow's head. Where the field is
// exactly zero the direction is undefined and the node gets no arrow.
//
// Each arrow is shaded by the field's strength on a logarithmic scale over the nodes drawn:
// with t = (ln E - ln Emin) / (ln Emax - ln Emin), the grey g = trunc(192 (1 - t)), so the
// weakest node is light grey RGB(192, 192, 192) and the strongest black. With one strength
// everywhere (t undefined) every arrow is black.

#include <cstdint>
#include <vector>

#include "field/arrow_geometry.h"
#include "field/canvas.h"
#include "field/ladunek.h"

inline constexpr int FIELD_ARROW_SPACING = 25;
inline constexpr int FIELD_ARROW_FIRST = FIELD_ARROW_SPACING;  // first node on each axis
inline constexpr int FIELD_ARROW_LAST =
    CANVAS_SIDE - FIELD_ARROW_SPACING;            // last node on each axis
inline constexpr int FIELD_ARROW_CLEARANCE = 12;  // no arrow this close to a charge, or closer
inline constexpr double FIELD_ARROW_LENGTH = 20.0;
inline constexpr int FIELD_ARROW_LIGHTEST = 192;  // the grey of the weakest node

struct FieldArrow {
    std::int32_t x = 0, y = 0;  // the node, the arrow's tail
    ArrowFigure figure;         // tip and head, drawn tail, tip, corner, corner, tip
    float strength = 0.0f;      // the probe's E at the node
    std::uint8_t grey = 0;      // the shade: RGB(grey, grey, grey)
};

// Whether the lattice node (x, y) is kept clear for a charge: a charge lies at a distance of
// at most 12 pixels.
bool NodeNearCharge(const ladunek* charges, int count, std::int32_t x, std::int32_t y);

// The arrows of every node not near a charge, row by row from the top, left to right.
std::vector<FieldArrow> FieldArrows(const ladunek* charges, int count);
