#pragma once
// Turns a cursor resource into the two monochrome planes a desktop cursor is built from.

#include <array>
#include <cstdint>

#include "platform/user/user.h"

// One 32-bit word a row, the leftmost pixel in the most significant bit.
//   image 1, mask 1: black      image 0, mask 1: white      image 0, mask 0: transparent
// X11 cannot invert the screen under a cursor, so an inverting pixel is drawn black and every
// transparent pixel touching one (also diagonally) becomes white: the inverting parts still
// show on any background.
struct MonoCursorPlanes {
    std::array<std::uint32_t, 32> image{};
    std::array<std::uint32_t, 32> mask{};
};

MonoCursorPlanes MakeMonoCursorPlanes(const CursorResource& cursor);
