#pragma once
// A small GIF writer of ours: LZW with clear codes and growing code width, global and local
// colour tables, interlaced rows and extension blocks. The panel pictures are made with it, and
// the reader's tests build their inputs with it.

#include <cstdint>
#include <string>
#include <vector>

namespace gifgen {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct LzwOptions {
    // With the table full, send a clear code and start again; without, go on with the full table.
    bool clear_when_full = true;
};

// The LZW data of an image as it follows the image descriptor: the minimum code size byte, the
// data sub-blocks, the empty sub-block. Pixel values must be below 1 << min_code_size.
std::vector<std::uint8_t> lzw_encode(const std::vector<std::uint8_t>& pixels, int min_code_size,
                                     LzwOptions options = {});

struct GifImage {
    std::uint16_t left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width x height values, top row first
    std::vector<Color> local_table;    // empty: the image has no local table
    bool interlaced = false;
    int min_code_size = 0;  // 0: from the table's bit size, at least 2
};

struct GifFile {
    std::string version = "89a";
    std::uint16_t screen_width = 0, screen_height = 0;  // 0: those of the first image
    std::vector<Color> global_table;                    // empty: the file has no global table
    std::vector<std::vector<std::uint8_t>> extensions;  // whole blocks, written before the images
    std::vector<GifImage> images;
    LzwOptions lzw;
};

// Bits of a colour table holding `entries` colours (1 to 8); the table is padded with black.
int table_bits(std::size_t entries);

std::vector<std::uint8_t> encode_gif(const GifFile& file);

// Extension blocks, whole: introducer, label, data sub-blocks, terminator.
std::vector<std::uint8_t> comment_extension(const std::string& text);
std::vector<std::uint8_t> graphic_control_extension(std::uint16_t delay, int transparent_index);

}  // namespace gifgen
