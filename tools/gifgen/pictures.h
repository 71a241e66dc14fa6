#pragma once
// The thirteen panel pictures, drawn in code so that they can be made again from the repository:
// seven readout labels (86 x 38, meant for the strip above the digit row and the space right of
// it), four tool pictures and two busy pictures (80 x 80).

#include <cstdint>
#include <vector>

namespace gifgen {

constexpr int kPictureCount = 13;

// The GIF file of picture `index` (0 for g001.gif ... 12 for g013.gif).
std::vector<std::uint8_t> make_picture(int index);

// "g001.gif" ... "g013.gif".
const char* picture_file_name(int index);

}  // namespace gifgen
