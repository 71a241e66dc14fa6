#pragma once
// The canvas every field picture is drawn into: a square of this many pixels a side, (0, 0) at
// its top left, y downward.

constexpr int CANVAS_SIDE = 800;
