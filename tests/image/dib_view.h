#pragma once
// Reading a picture's packed DIB back in the tests: header fields, colour table, pixel indices.

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "image/gifimage.h"

inline std::uint32_t dib_dword(const BYTE* dib, int offset) {
    std::uint32_t v;
    std::memcpy(&v, dib + offset, 4);
    return v;
}
inline std::uint16_t dib_word(const BYTE* dib, int offset) {
    std::uint16_t v;
    std::memcpy(&v, dib + offset, 2);
    return v;
}

struct DibView {
    const BYTE* dib;
    int row_size;
    int width() const { return static_cast<int>(dib_dword(dib, 4)); }
    int height() const { return static_cast<int>(dib_dword(dib, 8)); }
    int bit_count() const { return dib_word(dib, 14); }
    int table_entries() const { return 1 << bit_count(); }
    const BYTE* rows() const { return dib + 40 + 4 * table_entries(); }
    // Image row y counted from the top, as the GIF stores it.
    const BYTE* image_row(int y) const { return rows() + (height() - 1 - y) * row_size; }
    int index(int x, int y) const {
        const BYTE* r = image_row(y);
        const int b = bit_count();
        const int per_byte = 8 / b;
        const int shift = (per_byte - 1 - x % per_byte) * b;
        return (r[x / per_byte] >> shift) & ((1 << b) - 1);
    }
    std::vector<int> indices() const {
        std::vector<int> out;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) out.push_back(index(x, y));
        return out;
    }
    // Entry i of the colour table as red, green, blue and the reserved byte.
    std::vector<int> color(int i) const {
        const BYTE* q = dib + 40 + 4 * i;
        return {q[2], q[1], q[0], q[3]};
    }
    std::vector<BYTE> bytes() const { return std::vector<BYTE>(dib, rows() + row_size * height()); }
};

inline DibView view_of(const GIFImage& picture) {
    return DibView{picture.data->dib, picture.data->row_size};
}

inline int read_bytes(GIFImage& picture, const std::vector<std::uint8_t>& bytes) {
    std::istringstream in(std::string(bytes.begin(), bytes.end()), std::ios::in | std::ios::binary);
    return picture.read_stream(in);
}
