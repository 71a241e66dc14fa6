#pragma once
// A 1 x 1 GIF picture of one red pixel (colour table red and black, LZW data of index 0), for
// checks that a picture is shown stretched over its place.

#include <sstream>
#include <string>

#include "image/gifimage.h"

inline constexpr unsigned char kRedPixelGif[] = {
    'G',  'I', 'F',  '8',  '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, 2-entry table
    0xFF, 0,   0,    0,    0,   0,                            // red, black
    ',',  0,   0,    0,    0,   1,   0, 1, 0, 0,              // image 1 x 1 at (0, 0)
    2,    2,   0x44, 0x01, 0,                                 // min code size 2, one block
    ';'};

// Reads the picture into picture; what read_stream gives (1 when it was read).
inline int ReadRedPixelGif(GIFImage& picture) {
    std::istringstream in(
        std::string(reinterpret_cast<const char*>(kRedPixelGif), sizeof kRedPixelGif));
    return picture.read_stream(in);
}
