// Device bitmaps made from packed device-independent bitmaps: 1, 4 and 8 bits per pixel
// through their colour table, or 24 bits of blue, green, red. Rows are padded to 4 bytes and
// stored bottom row first unless the height is negative.

#include <cstdint>
#include <cstring>

#include "raster.h"

using namespace gdi_detail;

namespace {

constexpr UINT kDibPalColors = 1;

}  // namespace

HBITMAP CreateDIBitmap(HDC reference, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header) return nullptr;
    const std::int64_t width = header->biWidth;
    const std::int64_t signed_height = header->biHeight;
    const bool top_down = signed_height < 0;
    const std::int64_t height = top_down ? -signed_height : signed_height;
    const int depth = header->biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return nullptr;
    if (header->biCompression != BI_RGB) return nullptr;
    if (width <= 0 || height <= 0 || width * height > kMaxBitmapPixels) return nullptr;

    BitmapObject* bitmap = allocate_bitmap(static_cast<int>(width), static_cast<int>(height));
    if (!bitmap || init != CBM_INIT || !bits) return bitmap;

    // The colour table follows the 40-byte header of the info block. Indices of a depth can
    // only reach 1 << depth entries, so no more are read even when the count says more.
    COLORREF table[256] = {};
    std::uint32_t colors = 0;
    // Without an info block there is no table, and every index draws black.
    if (depth <= 8 && info) {
        const std::uint32_t full = 1u << depth;
        colors = info->bmiHeader.biClrUsed != 0 ? info->bmiHeader.biClrUsed : full;
        if (colors > full) colors = full;
        const BYTE* raw = reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER);
        const bool through_palette = usage == kDibPalColors && reference && reference->palette;
        for (std::uint32_t i = 0; i < colors; ++i) {
            if (through_palette) {
                WORD index;
                std::memcpy(&index, raw + 2 * i, sizeof index);
                const auto& entries = reference->palette->entries;
                if (index < entries.size())
                    table[i] =
                        RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue);
            } else {
                const BYTE* q = raw + 4 * i;  // blue, green, red, reserved
                table[i] = RGB(q[2], q[1], q[0]);
            }
        }
    }

    const std::size_t stride = static_cast<std::size_t>(((width * depth + 31) / 32) * 4);
    const BYTE* in = static_cast<const BYTE*>(bits);
    for (std::int64_t r = 0; r < height; ++r) {
        const BYTE* src = in + static_cast<std::size_t>(r) * stride;
        COLORREF* out = bitmap->row(static_cast<int>(top_down ? r : height - 1 - r));
        for (std::int64_t c = 0; c < width; ++c) {
            if (depth == 24) {
                const BYTE* p = src + 3 * c;
                out[c] = RGB(p[2], p[1], p[0]);
                continue;
            }
            std::uint32_t index;
            if (depth == 8) {
                index = src[c];
            } else if (depth == 4) {
                const BYTE b = src[c >> 1];
                index = (c & 1) ? (b & 0x0F) : (b >> 4);
            } else {
                index = (src[c >> 3] >> (7 - (c & 7))) & 1;
            }
            out[c] = index < colors ? table[index] : 0;  // past the table: black
        }
    }
    return bitmap;
}
