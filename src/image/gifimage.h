#pragma once
// A picture read from a GIF file (87a or 89a): the first image only, decoded by our own LZW
// decoder into one byte per pixel, then packed into a DIB of 1, 4 or 8 bits per pixel.

#include <cstdint>
#include <fstream>
#include <istream>

#include "image/image.h"

class GIFImage : public Image {
public:
    GIFImage();
    ~GIFImage() override;

    // 1 when the file gave a picture, 0 otherwise; the picture is empty after a 0 (unless the
    // string tables themselves could not be had, which leaves the picture as it was).
    int read(const char* name) override;
    int write(const char* name) override;    // writes nothing
    int read(std::ifstream& file) override;  // not a way in: gives 0 and changes nothing
    // The reader itself, on any byte stream (files, memory buffers).
    int read_stream(std::istream& in);

    // Decodes the image data sub-blocks that follow the minimum code size byte into pixels.
    void process_gif(std::istream& in, unsigned char* pixels);
    // Stores one pixel at (column, row) and moves on, following the interlace passes.
    void add_to_image(unsigned char* pixels, unsigned short value);

    // The largest image taken, in pixels; a larger one is refused before anything is allocated.
    static constexpr std::uint32_t kMaxPixels = 16u * 1024u * 1024u;

    unsigned char* pixels = nullptr;   // width x height palette indices, top row first
    unsigned char header[6] = {};      // "GIF" and the version
    unsigned char screen[7] = {};      // logical screen descriptor
    unsigned char descriptor[9] = {};  // image descriptor
    std::uint16_t interlaced = 0;
    std::uint16_t colors = 0;  // entries of the active colour table
    std::uint16_t bits = 0;    // bits per pixel of the active colour table
    std::uint16_t min_code_size = 0;
    std::uint16_t code_size = 0;
    std::uint16_t clear_code = 0;
    std::uint16_t end_code = 0;
    std::uint16_t code_limit = 0;
    std::uint16_t next_code = 0;
    std::uint16_t code = 0;
    std::uint16_t old_code = 0;  // 0xFFFF: none since the last clear code
    std::uint16_t code_mask = 0;
    std::uint16_t color_mask = 0;
    std::uint16_t first_char = 0;
    std::uint16_t* prefix = nullptr;  // 4096 prefix codes
    unsigned char* suffix = nullptr;  // 4096 last pixels
    unsigned char* stack = nullptr;   // 4096 pixels of the string being decoded
    std::uint16_t stack_count = 0;
    std::uint16_t pass = 1;
    std::uint16_t column = 0;
    std::uint16_t row = 0;

    static constexpr int kTableSize = 4096;

private:
    // The active colour table while a file is read: red, green, blue per entry.
    struct ColourTable {
        unsigned char rgb[3 * 256] = {};
        bool given = false;  // the file gave one; without, the data stage makes a grey ramp
    };

    bool prepare();
    // The stages of a read, each false when the file ends or is refused there.
    int decode(std::istream& in);
    // The signature and the logical screen with its global colour table.
    bool read_screen(std::istream& in, ColourTable& table);
    // Past the extension blocks to the first image separator.
    bool skip_to_image(std::istream& in);
    // The image descriptor, the pixel buffer for it and its local colour table.
    bool read_descriptor(std::istream& in, ColourTable& table);
    // The minimum code size and the LZW data into the pixels; gives the DIB's bits per pixel.
    bool read_data(std::istream& in, ColourTable& table, std::uint16_t& dib_bits);
    // The pixels and the colour table packed into the DIB.
    bool pack_bitmap(const ColourTable& table, std::uint16_t dib_bits);
    // A colour table of the size the flags byte gives, made the active one.
    bool read_colour_table(std::istream& in, unsigned char flags, ColourTable& table);
    // The code width and the next free entry as they are after a clear code.
    void restart_codes();
    void free_work();
    std::uint16_t image_width() const;
    std::uint16_t image_height() const;
    bool decode_failed_ = false;  // a prefix chain that did not end: the rest is not decoded
};
