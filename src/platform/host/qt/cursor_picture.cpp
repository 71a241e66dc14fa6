/*
 * Builds the image and mask words of a monochrome cursor from its rows of characters.
 * MakeMonoCursorPlanes visits each of the 32 x 32 pixels and reads it through PixelAt, which
 * answers '.' for anything outside the picture, so neighbours can be looked up at the edges
 * without a check.
 */
#include "platform/host/qt/cursor_picture.h"

#include <cstring>

namespace {

constexpr int kSize = 32;

char PixelAt(const CursorResource& cursor, int x, int y) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return '.';
    const char* row = cursor.rows[y];
    if (row == nullptr) return '.';
    // A short row leaves the rest of it transparent.
    if (std::strlen(row) <= static_cast<std::size_t>(x)) return '.';
    return row[x];
}

}  // namespace

MonoCursorPlanes MakeMonoCursorPlanes(const CursorResource& cursor) {
    MonoCursorPlanes planes;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Column 0 gives 0x80000000 and column 31 gives 1.
            const std::uint32_t bit = 0x80000000u >> x;
            const char c = PixelAt(cursor, x, y);
            if (c == '#' || c == '^') {
                planes.image[y] |= bit;
                planes.mask[y] |= bit;
            } else if (c == 'o') {
                planes.mask[y] |= bit;
            } else {
                bool touches_inverted = false;
                // Reads the source characters, not the planes, so whitened pixels do not spread
                // further.
                for (int dy = -1; dy <= 1 && !touches_inverted; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (PixelAt(cursor, x + dx, y + dy) == '^') touches_inverted = true;
                if (touches_inverted) planes.mask[y] |= bit;
            }
        }
    }
    return planes;
}
