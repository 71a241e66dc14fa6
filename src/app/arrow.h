#pragma once
// The test-charge arrow last drawn on the screen, in client coordinates: tail (OldX, OldY),
// tip (OldDX, OldDY) and the two back corners of its head. An arrow is on the screen exactly
// when OldX or OldY is nonzero; every real arrow has its tail right of the panel, so (0, 0)
// never marks one. The tail is the pointer's 16-bit position; the tip and the corners may lie
// far beyond the window near a charge and are held in 32 bits, bounded as the arrow's
// geometry bounds them, so that a far tip never wraps around into a wrong place.

#include <cstdint>

#include "platform/user/user.h"

extern std::int16_t OldX, OldY;
extern std::int32_t OldDX, OldDY;
extern std::int32_t AX1, AY1, AX2, AY2;

// The stored figure as a polyline, tail, tip, first corner, second corner, tip, with the
// context's pen and mix, every point moved by (dx, dy).
void DrawArrowFigure(HDC dc, int dx = 0, int dy = 0);

// The stored figure on the given context of the window with the NOT-XOR red pen, clipped to
// the view (right of the panel, clear of the scroll bars); the context's mix and pen are put
// back and its clip removed afterwards. Drawn over itself, the figure takes itself away.
void XorArrowFigure(HWND window, HDC dc);

// The same on a context of the window's own, obtained and released here.
void XorArrowFigure(HWND window);
