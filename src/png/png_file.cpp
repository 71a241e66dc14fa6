/*
 * Turns a bitmap of COLORREF pixels into the bytes of an RGB PNG and back, with libpng's
 * simplified png_image interface. EncodePng works wholly in memory; WritePng hands its bytes to
 * the safe writer, so a picture that cannot be encoded never gets as far as the file. ReadPng
 * decodes a file into a new bitmap. Failures come back as values: writing and reading name the
 * path, encoding alone does not.
 */
#include "png/png_file.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/i18n.h"
#include "base/safe_write.h"

namespace {

using poltrax::Failure;
using poltrax::Result;

Failure CannotWrite(const std::string& path, const std::string& reason, int error = 0) {
    return Failure{Fill(TrEn("cannot write %1"), path), reason, error};
}

}  // namespace

Result<std::string> EncodePng(const BitmapObject& bitmap) {
    // One entry in bits per pixel is required: the loop below fills rgb from bits, and libpng then
    // reads width times height triples.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.bits.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height)
        return Failure{TrEn("encode the picture"), TrEn("the picture is empty")};
    std::vector<png_byte> rgb(static_cast<std::size_t>(bitmap.width) * bitmap.height * 3);
    // Pixel i takes bytes 3i to 3i + 2 in the order red, green, blue: pixel 2 fills bytes 6, 7 and
    // 8.
    for (std::size_t i = 0; i < bitmap.bits.size(); ++i) {
        COLORREF c = bitmap.bits[i];
        rgb[3 * i] = GetRValue(c);
        rgb[3 * i + 1] = GetGValue(c);
        rgb[3 * i + 2] = GetBValue(c);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGB;
    // The first call measures, the second writes.
    std::string bytes;
    png_alloc_size_t size = 0;
    // A row stride of 0 means rows packed without padding, top row first.
    bool encoded = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    if (encoded) {
        bytes.resize(size);
        encoded = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
        // size now holds the bytes really written, so any surplus is cut off.
        bytes.resize(size);
    }
    const std::string message = image.message;
    png_image_free(&image);
    if (!encoded) return Failure{TrEn("encode the picture"), message};
    return bytes;
}

Result<> WritePng(const BitmapObject& bitmap, const std::string& path) {
    Result<std::string> bytes = EncodePng(bitmap);
    if (!bytes) return CannotWrite(path, bytes.failure().reason);
    Result<> written = poltrax::WriteFileSafely(path, *bytes);
    if (!written) return CannotWrite(path, written.failure().reason, written.failure().error);
    return {};
}

Result<BitmapObject> ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Failure failure{Fill(TrEn("cannot read %1"), path), image.message};
        png_image_free(&image);
        return failure;
    }
    // The format is set before the buffer is sized, because PNG_IMAGE_SIZE depends on it: 4 by 2
    // pixels at 3 bytes need 24.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
        Failure failure{Fill(TrEn("cannot read %1"), path), image.message};
        png_image_free(&image);
        return failure;
    }
    BitmapObject bitmap;
    bitmap.width = static_cast<int>(image.width);
    bitmap.height = static_cast<int>(image.height);
    bitmap.bits.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < bitmap.bits.size(); ++i)
        bitmap.bits[i] = RGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    png_image_free(&image);
    return bitmap;
}
