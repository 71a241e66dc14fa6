#pragma once
// The program's icon for the desktop's menus, as RGBA pixels (straight alpha, row after row):
// the 32 x 32 resource as it is, and the same picture drawn anew at larger sizes.

#include <cstdint>
#include <vector>

#include "platform/user/user.h"

struct IconPixels {
    int side = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel
};

// The icon resource pixel for pixel, its '.' pixels transparent. Empty when a row is short or
// holds a character that is neither a digit nor '.'.
IconPixels IconFromResource(const IconResource& icon);

// The resource's picture drawn at side x side from its shapes, smoothed at their edges: the
// dark-grey band, the two black discs with their white signs, and the light-grey field lines
// (arcs of circles through both charges, and the straight line between them).
IconPixels DrawIcon(int side);
