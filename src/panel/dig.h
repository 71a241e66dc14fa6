#pragma once
// One seven-segment digit with a decimal point, drawn like an LED cell: a dark-blue cell, every
// bar dimly in dark green, and the bars of the symbol in white. It keeps no symbol of its own;
// the caller passes the symbol and the point on every paint.

#include <cstdint>

#include "platform/gdi/gdi.h"

class dig {
public:
    // All in device pixels. xl/xr are the centre columns of the left and right bars, yt/ym/yb
    // the centre rows of the top, middle and bottom bars.
    std::int16_t left = 0, top = 0;
    std::int16_t width = 0, height = 0;
    std::int16_t size = 0;
    std::int16_t seglen = 0;
    std::int16_t xl = 0, xr = 0;
    std::int16_t yt = 0, ym = 0, yb = 0;

    // Places the cell and derives its geometry from the size class 1..5. A size class outside
    // that range is a caller's error: it asserts in debug builds and is held at the nearer end
    // otherwise, so the digit always has a geometry of the table.
    void init(int left, int top, int size);

    // Draws one bar with the pen (and for the point, bar 7, also the brush) selected in hdc:
    // 0..3 the left-upper, left-lower, right-upper and right-lower verticals, 4..6 the top,
    // middle and bottom horizontals, 7 the decimal point. Other numbers draw nothing.
    void belka(HDC hdc, int bar);

    // Paints the whole cell. Symbols: 0..9 the digits, -1 minus, -3 the letter E, anything else
    // blank. A nonzero point lights the decimal point. The pen and brush of hdc are kept.
    void draw(HDC hdc, int symbol, int point);
};
