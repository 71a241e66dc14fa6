#pragma once
// The program's icon for the desktop (menus, launchers, file managers), from one description of
// its shapes: a positive (red) and a negative (blue) charge with the field lines between them,
// on a light tile. Drawn as RGBA pixels at any size and written as a scalable SVG picture.
// The window's own icon is the resource "ProgramIcon" and does not come from here.

#include <cstdint>
#include <string>
#include <vector>

struct IconPixels {
    int side = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, straight alpha, row after row
};

// The icon drawn at side x side pixels, its shapes' edges smoothed, transparent outside the tile.
IconPixels DrawIcon(int side);

// The same icon as an SVG document.
std::string IconSvg();
