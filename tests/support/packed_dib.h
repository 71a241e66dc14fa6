#pragma once
// A packed device-independent bitmap built by hand for tests: the 40-byte header with the given
// bit count and colours used, a colour table (blue, green, red, 0 per entry), then the rows.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/wintypes.h"

inline std::vector<std::uint8_t> PackedDib(int width, int height, int bits, std::uint32_t used,
                                           const std::vector<COLORREF>& table,
                                           const std::vector<std::uint8_t>& rows) {
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = BI_RGB;
    h.biClrUsed = used;
    std::vector<std::uint8_t> out(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    for (COLORREF c : table) out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}
