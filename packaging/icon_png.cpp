// Writes the program's icon as a PNG with a transparent ground for the desktop's menus:
//   poltrax_icon OUT.png [SIDE]
// SIDE 32 (the default) is the icon resource "ProgramIcon" pixel for pixel; any other side
// from 16 to 512 is the same picture drawn anew at that size.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "icon_art.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: poltrax_icon OUT.png [SIDE]\n", stderr);
        return 2;
    }
    int side = 32;
    if (argc == 3) {
        char* end = nullptr;
        long value = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || value < 16 || value > 512) {
            std::fprintf(stderr, "poltrax_icon: side '%s' is not 16..512\n", argv[2]);
            return 2;
        }
        side = static_cast<int>(value);
    }
    const IconPixels icon = side == 32 ? IconFromResource(ProgramIconResource) : DrawIcon(side);
    if (icon.side != side) {
        std::fputs("poltrax_icon: the icon resource is malformed\n", stderr);
        return 2;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(side);
    image.height = static_cast<png_uint_32>(side);
    image.format = PNG_FORMAT_RGBA;
    const bool written =
        png_image_write_to_file(&image, argv[1], 0, icon.rgba.data(), 0, nullptr) != 0;
    if (!written) std::fprintf(stderr, "poltrax_icon: cannot write %s: %s\n", argv[1], image.message);
    png_image_free(&image);
    return written ? 0 : 2;
}
