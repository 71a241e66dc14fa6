#pragma once
// The test-charge arrow last drawn on the screen, in client coordinates: tail (OldX, OldY),
// tip (OldDX, OldDY) and the two back corners of its head. An arrow is on the screen exactly
// when OldX or OldY is nonzero; every real arrow has its tail right of the panel, so (0, 0)
// never marks one.

#include <cstdint>

#include "platform/user/user.h"

extern std::int16_t OldX, OldY, OldDX, OldDY;
extern std::int16_t AX1, AY1, AX2, AY2;

// Draws the stored arrow figure on the window's screen with the NOT-XOR red pen, clipped to
// the view: drawn over itself, it takes the arrow away again.
void XorArrowFigure(HWND window);
