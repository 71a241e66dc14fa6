#include "png/png_file.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void set_error(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// The folder part of a path with its trailing slash, or "" for a bare name.
std::string folder_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool EncodePng(const BitmapObject& bitmap, std::string* bytes, std::string* error) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.bits.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height) {
        set_error(error, "the picture is empty");
        return false;
    }
    std::vector<png_byte> rgb(static_cast<std::size_t>(bitmap.width) * bitmap.height * 3);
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
    png_alloc_size_t size = 0;
    bool encoded = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    if (encoded) {
        bytes->resize(size);
        encoded = png_image_write_to_memory(&image, bytes->data(), &size, 0, rgb.data(), 0,
                                            nullptr);
        bytes->resize(size);
    }
    if (!encoded) set_error(error, image.message);
    png_image_free(&image);
    return encoded;
}

bool WritePng(const BitmapObject& bitmap, const std::string& path, std::string* error) {
    std::string bytes;
    std::string reason;
    if (!EncodePng(bitmap, &bytes, &reason)) {
        set_error(error, "cannot write " + path + ": " + reason);
        return false;
    }
    if (path.empty() || path.back() == '/') {
        set_error(error, "cannot write '" + path + "': not a file name");
        return false;
    }

    // The temporary file lives in the target's folder so that the rename cannot cross file
    // systems, and mkstemp makes it new, never following a planted link.
    std::string temp = folder_of(path) + ".poltrax-XXXXXX";
    std::vector<char> temp_name(temp.begin(), temp.end());
    temp_name.push_back('\0');
    int fd = mkstemp(temp_name.data());
    if (fd < 0) {
        set_error(error, "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    temp.assign(temp_name.data());
    // mkstemp makes the file private; a picture is for everyone the folder allows.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    FILE* file = fdopen(fd, "wb");
    if (!file) {
        int saved = errno;
        close(fd);
        unlink(temp.c_str());
        set_error(error, "cannot write " + path + ": " + std::strerror(saved));
        return false;
    }

    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    reason = written ? std::string() : std::string(std::strerror(errno));

    if (written && (std::fflush(file) != 0 || fsync(fileno(file)) != 0)) {
        written = false;
        reason = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (written && std::rename(temp.c_str(), path.c_str()) != 0) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        unlink(temp.c_str());
        set_error(error, "cannot write " + path + ": " + reason);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, BitmapObject* bitmap, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        set_error(error, "cannot read " + path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    png_color black{0, 0, 0};
    if (!png_image_finish_read(&image, &black, rgb.data(), 0, nullptr)) {
        set_error(error, "cannot read " + path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    bitmap->width = static_cast<int>(image.width);
    bitmap->height = static_cast<int>(image.height);
    bitmap->bits.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < bitmap->bits.size(); ++i)
        bitmap->bits[i] = RGB(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    png_image_free(&image);
    return true;
}
