// Feeds arbitrary bytes to the GIF reader through a memory stream: no input may crash it, hang
// it, or make it touch memory outside its buffers. A picture it accepts is also shown once, so
// the DIB it made is read through as well.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "image/gifimage.h"

namespace {

// One target for the whole run: the drawing layer's stock objects (and the font set behind the
// default font) are made once, before inputs are counted for leaks.
HDC target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = CreateCompatibleDC(nullptr);
    SelectObject(target, CreateCompatibleBitmap(target, 16, 16));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size),
                          std::ios::in | std::ios::binary);
    GIFImage picture;
    // Showing makes a device bitmap of the whole picture; the big ones are only read, to keep
    // the run quick.
    if (picture.read_stream(in) == 1 &&
        static_cast<std::uint32_t>(picture.data->row_size) *
                (picture.descriptor[6] | (picture.descriptor[7] << 8)) <=
            65536)
        picture.show(target, 0, 0, 0, 0, 16, 16, SRCCOPY);
    return 0;
}
