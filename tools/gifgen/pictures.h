#pragma once
// The fourteen panel pictures, drawn in code so that they can be made again from the repository:
// seven readout labels (86 x 38, meant for the strip above the digit row and the space right of
// it), four tool pictures, two busy pictures and the move tool's picture (80 x 80).

#include <cstdint>
#include <vector>

namespace gifgen {

constexpr int kPictureCount = 14;

// The GIF file of picture `index` (0 for g001.gif ... 13 for g014.gif).
std::vector<std::uint8_t> make_picture(int index);

// "g001.gif" ... "g014.gif".
const char* picture_file_name(int index);

}  // namespace gifgen
