#pragma once
// The 3-D frames of the panel: grey and white one-pixel lines that make a box look raised or
// sunken. Both take the box's corners; the lines run along left..right and top..bottom.

#include "platform/gdi/gdi.h"

// Raised: white along the left and top, grey along the bottom and right.
void DrawFrameOut(HDC hdc, int left, int top, int right, int bottom);
// Sunken: grey along the left and top, white along the bottom and right.
void DrawFrameIn(HDC hdc, int left, int top, int right, int bottom);
