// Writes the program's icon resource "ProgramIcon" as a PNG for the desktop's menus:
//   poltrax_icon OUT.png [SCALE]
// SCALE (1 to 16, default 1) repeats every pixel SCALE times across and down, so the
// 32 x 32 picture keeps its hard edges at the larger sizes an icon theme asks for.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "png/png_file.h"
#include "resources/resources.h"

namespace {

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: poltrax_icon OUT.png [SCALE]\n", stderr);
        return 2;
    }
    int scale = 1;
    if (argc == 3) {
        char* end = nullptr;
        long value = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || value < 1 || value > 16) {
            std::fprintf(stderr, "poltrax_icon: scale '%s' is not 1..16\n", argv[2]);
            return 2;
        }
        scale = static_cast<int>(value);
    }
    const IconResource* icon = &ProgramIconResource;

    constexpr int kSide = 32;
    BitmapObject picture;
    picture.width = kSide * scale;
    picture.height = kSide * scale;
    picture.bits.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    for (int y = 0; y < kSide; ++y) {
        const char* row = icon->rows[y];
        if (!row || std::strlen(row) < static_cast<std::size_t>(kSide)) {
            std::fprintf(stderr, "poltrax_icon: row %d of the icon is short\n", y);
            return 2;
        }
        for (int x = 0; x < kSide; ++x) {
            int index = Digit(row[x]);
            if (index < 0) {
                std::fprintf(stderr, "poltrax_icon: pixel (%d, %d) of the icon is '%c'\n", x, y,
                             row[x]);
                return 2;
            }
            COLORREF colour = icon->palette[index] & 0xFFFFFF;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    picture.row(y * scale + dy)[x * scale + dx] = colour;
        }
    }
    std::string error;
    if (!WritePng(picture, argv[1], &error)) {
        std::fprintf(stderr, "poltrax_icon: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
