// Writes the program's icon for the desktop:
//   poltrax_icon OUT.png SIDE    drawn at SIDE x SIDE pixels (16 to 512), transparent around it
//   poltrax_icon OUT.svg         as a scalable picture

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "icon_art.h"

// The output name alone chooses the format: a name ending in .svg takes IconSvg's text, any other
// goes through DrawIcon to libpng. Exit status is 0 once the picture is written and 2 otherwise.
int main(int argc, char** argv) {
    const std::string out = argc >= 2 ? argv[1] : "";
    // More than four characters are required, so a bare ".svg" counts as a PNG name. The
    // comparison is case-sensitive.
    const bool svg = out.size() > 4 && out.compare(out.size() - 4, 4, ".svg") == 0;
    if (argc != (svg ? 2 : 3)) {
        std::fputs("usage: poltrax_icon OUT.png SIDE | poltrax_icon OUT.svg\n", stderr);
        return 2;
    }
    if (svg) {
        std::FILE* file = std::fopen(argv[1], "wb");
        const std::string text = IconSvg();
        const bool written =
            file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // Closing flushes what stdio still buffers, so a write can fail here even after fwrite has
        // accepted every byte.
        if (file != nullptr && std::fclose(file) != 0) return 2;
        if (!written) std::fprintf(stderr, "poltrax_icon: cannot write %s\n", argv[1]);
        return written ? 0 : 2;
    }
    char* end = nullptr;
    const long value = std::strtol(argv[2], &end, 10);
    // The number must use up the whole argument: "64px" is refused although strtol reads 64 from
    // it.
    if (*argv[2] == '\0' || *end != '\0' || value < 16 || value > 512) {
        std::fprintf(stderr, "poltrax_icon: side '%s' is not 16..512\n", argv[2]);
        return 2;
    }
    const int side = static_cast<int>(value);
    const IconPixels icon = DrawIcon(side);
    png_image image;
    // libpng's simplified interface expects a zeroed structure with its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(side);
    image.height = static_cast<png_uint_32>(side);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, which is how DrawIcon lays out its pixels.
    const bool written =
        png_image_write_to_file(&image, argv[1], 0, icon.rgba.data(), 0, nullptr) != 0;
    if (!written)
        std::fprintf(stderr, "poltrax_icon: cannot write %s: %s\n", argv[1], image.message);
    png_image_free(&image);
    return written ? 0 : 2;
}
