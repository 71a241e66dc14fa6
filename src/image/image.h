#pragma once
// A picture held as a packed device-independent bitmap (header, colour table, pixel rows bottom
// first, in one block of global memory), drawn into a device context through a palette and a
// device bitmap that are made at its first showing and kept.

#include <cstdint>
#include <fstream>

#include "platform/gdi/gdi.h"

// The block that carries a picture and the graphics objects made from it. The block owns all
// three: the DIB memory (locked for the block's whole life), the palette and the device bitmap.
struct ImageData {
    BYTE* dib = nullptr;          // the packed DIB, null while there is no picture
    HPALETTE palette = nullptr;   // made from the DIB's colour table at the first showing
    HBITMAP bitmap = nullptr;     // made from the DIB at the first showing
    std::uint16_t row_size = 0;   // bytes in one pixel row of the DIB, a multiple of 4
    std::uint16_t ref_count = 1;  // images using this block
};

class Image {
public:
    Image();
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The base class knows no file format: these read and write nothing and give 0.
    virtual int read(const char* name);
    virtual int write(const char* name);
    virtual int read(std::ifstream& file);

    // Colour-table entries of the DIB: biClrUsed when set, else 2, 16 or 256 by bit count.
    std::uint16_t numcolors();
    void make_palette();
    void DIBtoDDB(HDC hdc);
    // Stretches the whole picture into width x height at (xdest, ydest); a width or height of 0
    // means the picture's own. Draws nothing while there is no picture.
    void show(HDC hdc, std::int16_t xsrc, std::int16_t ysrc, std::int16_t xdest, std::int16_t ydest,
              std::int16_t width, std::int16_t height, DWORD rop);

    ImageData* data;  // null only when the block could not be had at construction

protected:
    // Drops this image's use of its block, destroying the block when nobody else uses it.
    void release_data();
    // Releases the block and attaches a new empty one; false when none could be had.
    bool renew_data();
    // The DIB's width and height: the low 16 bits of biWidth and biHeight.
    std::int16_t dib_width() const;
    std::int16_t dib_height() const;
};
