#include "image/image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/kernel/kernel.h"

namespace {

constexpr std::size_t kHeaderBytes = 40;  // the colour table always starts here

DWORD read_dword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

void free_global(void* pointer) {
    HGLOBAL handle = GlobalHandle(pointer);
    if (handle == 0) return;
    GlobalUnlock(handle);
    GlobalFree(handle);
}

// Whether the colour table and the rows that the header describes, the rows starting at
// rows_offset, lie inside the DIB's block. A header may promise more colours or rows than its
// block holds; the device bitmap is then not made rather than read from beyond the block.
bool fits_block(const BYTE* dib, std::size_t rows_offset) {
    const DWORD block_bytes = GlobalSize(GlobalHandle(dib));
    if (block_bytes == 0) return true;  // not a block of ours: its size is not known
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    const std::int64_t width = h.biWidth;
    const std::int64_t height =
        h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    const std::int64_t stride = (width * h.biBitCount + 31) / 32 * 4;
    std::int64_t need = static_cast<std::int64_t>(rows_offset) + (stride > 0 ? stride * height : 0);
    if (h.biBitCount <= 8) {
        // The colour table is read as far as the depth's indices reach.
        const std::int64_t full = std::int64_t{1} << h.biBitCount;
        const std::int64_t used =
            h.biClrUsed != 0 ? std::min<std::int64_t>(h.biClrUsed, full) : full;
        need = std::max<std::int64_t>(need, static_cast<std::int64_t>(kHeaderBytes) + 4 * used);
    }
    return need <= static_cast<std::int64_t>(block_bytes);
}

void destroy_data(ImageData* data) {
    if (data->dib != nullptr) free_global(data->dib);
    if (data->palette != nullptr) DeleteObject(data->palette);
    if (data->bitmap != nullptr) DeleteObject(data->bitmap);
    delete data;
}

}  // namespace

Image::Image() : data(new (std::nothrow) ImageData) {}

Image::~Image() { release_data(); }

int Image::read(const char*) { return 0; }
int Image::write(const char*) { return 0; }
int Image::read(std::ifstream&) { return 0; }

void Image::release_data() {
    if (data == nullptr) return;
    if (data->ref_count > 0) --data->ref_count;
    if (data->ref_count == 0) destroy_data(data);
    data = nullptr;
}

bool Image::renew_data() {
    release_data();
    data = new (std::nothrow) ImageData;
    return data != nullptr;
}

std::int16_t Image::dib_width() const {
    return static_cast<std::int16_t>(read_dword(data->dib + 4) & 0xFFFF);
}

std::int16_t Image::dib_height() const {
    return static_cast<std::int16_t>(read_dword(data->dib + 8) & 0xFFFF);
}

std::uint16_t Image::numcolors() {
    if (data == nullptr || data->dib == nullptr) return 0;
    const DWORD used = read_dword(data->dib + 32);
    if (used != 0) return static_cast<std::uint16_t>(used & 0xFFFF);
    const WORD bit_count = static_cast<WORD>(data->dib[14] | (data->dib[15] << 8));
    switch (bit_count) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

void Image::make_palette() {
    if (data == nullptr || data->dib == nullptr) return;
    if (data->palette != nullptr) {
        DeleteObject(data->palette);
        data->palette = nullptr;
    }
    std::uint16_t n = numcolors();
    // A header may claim more colours than its block holds; the table is read only as far as
    // the block goes.
    const DWORD block_bytes = GlobalSize(GlobalHandle(data->dib));
    if (block_bytes != 0) {
        const DWORD fits = block_bytes > kHeaderBytes ? (block_bytes - kHeaderBytes) / 4 : 0;
        if (n > fits) n = static_cast<std::uint16_t>(fits);
    }
    if (n == 0) return;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(n) * 4 + 8);
    if (handle == 0) return;
    auto* block = static_cast<BYTE*>(GlobalLock(handle));
    if (block == nullptr) {
        GlobalFree(handle);
        return;
    }
    // LOGPALETTE: version and entry count, then red, green, blue, flags per entry.
    block[0] = 0x00;
    block[1] = 0x03;
    block[2] = static_cast<BYTE>(n & 0xFF);
    block[3] = static_cast<BYTE>(n >> 8);
    const BYTE* table = data->dib + kHeaderBytes;
    for (std::uint16_t i = 0; i < n; ++i) {
        BYTE* entry = block + 4 + static_cast<std::size_t>(i) * 4;
        entry[0] = table[i * 4 + 2];
        entry[1] = table[i * 4 + 1];
        entry[2] = table[i * 4 + 0];
        entry[3] = 0;
    }
    data->palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(block));
    free_global(block);
}

void Image::DIBtoDDB(HDC hdc) {
    if (data == nullptr || data->dib == nullptr) return;
    if (data->bitmap != nullptr) {
        DeleteObject(data->bitmap);
        data->bitmap = nullptr;
    }
    const std::size_t rows_offset = kHeaderBytes + 4 * static_cast<std::size_t>(numcolors());
    if (!fits_block(data->dib, rows_offset)) return;
    const BYTE* rows = data->dib + rows_offset;
    HPALETTE previous = nullptr;
    const bool selected = data->palette != nullptr;
    if (selected) {
        previous = SelectPalette(hdc, data->palette, FALSE);
        RealizePalette(hdc);
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data->dib);
    data->bitmap = CreateDIBitmap(hdc, header, CBM_INIT, rows,
                                  reinterpret_cast<const BITMAPINFO*>(data->dib), DIB_RGB_COLORS);
    if (selected && previous != nullptr) SelectPalette(hdc, previous, FALSE);
}

void Image::show(HDC hdc, std::int16_t xsrc, std::int16_t ysrc, std::int16_t xdest,
                 std::int16_t ydest, std::int16_t width, std::int16_t height, DWORD rop) {
    if (data == nullptr) return;
    if (data->dib != nullptr) {
        if (data->palette == nullptr && numcolors() > 0) make_palette();
        if (data->bitmap == nullptr) DIBtoDDB(hdc);
    }
    if (data->bitmap == nullptr) return;
    HDC memory = CreateCompatibleDC(hdc);
    if (memory == nullptr) return;
    HBITMAP kept = SelectObject(memory, data->bitmap);
    const int picture_width = data->dib != nullptr ? dib_width() : data->bitmap->width;
    const int picture_height = data->dib != nullptr ? dib_height() : data->bitmap->height;
    const int w = width == 0 ? picture_width : width;
    const int h = height == 0 ? picture_height : height;
    // Always a stretch of the whole picture, even at its own size: the source size is never
    // reduced by the source origin.
    StretchBlt(hdc, xdest, ydest, w, h, memory, xsrc, ysrc, picture_width, picture_height, rop);
    if (kept != nullptr) SelectObject(memory, kept);
    DeleteDC(memory);
}
