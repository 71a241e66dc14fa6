#include "image/gifimage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

constexpr std::uint16_t kNoCode = 0xFFFF;
constexpr std::uint16_t kMaxCodeSize = 12;

// The whole count of bytes, or false: a file that ends inside a fixed-size record is not waited
// on, it simply has no more to give.
bool read_exact(std::istream& in, void* into, std::size_t count) {
    in.read(static_cast<char*>(into), static_cast<std::streamsize>(count));
    return in.gcount() == static_cast<std::streamsize>(count);
}

// The DIB format has only 1, 4 and 8 bits per pixel (for palette pictures): the other table
// sizes are widened to the next of those, the extra entries left black.
std::uint16_t dib_bits_for(std::uint16_t table_bits) {
    if (table_bits <= 1) return 1;
    if (table_bits <= 4) return 4;
    return 8;
}

void put_word(BYTE* p, std::uint16_t v) {
    p[0] = static_cast<BYTE>(v & 0xFF);
    p[1] = static_cast<BYTE>(v >> 8);
}

void put_dword(BYTE* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>((v >> (8 * i)) & 0xFF);
}

}  // namespace

GIFImage::GIFImage() = default;

GIFImage::~GIFImage() { free_work(); }

void GIFImage::free_work() {
    std::free(prefix);
    std::free(suffix);
    std::free(stack);
    std::free(pixels);
    prefix = nullptr;
    suffix = nullptr;
    stack = nullptr;
    pixels = nullptr;
}

std::uint16_t GIFImage::image_width() const {
    return static_cast<std::uint16_t>(descriptor[4] | (descriptor[5] << 8));
}

std::uint16_t GIFImage::image_height() const {
    return static_cast<std::uint16_t>(descriptor[6] | (descriptor[7] << 8));
}

int GIFImage::write(const char*) { return 1; }

int GIFImage::read(std::ifstream&) { return 0; }

int GIFImage::read(const char* name) {
    if (!prepare()) return 0;
    std::ifstream file(name, std::ios::in | std::ios::binary);
    if (!file.is_open()) return 0;
    return decode(file);
}

int GIFImage::read_stream(std::istream& in) {
    if (!prepare()) return 0;
    return decode(in);
}

bool GIFImage::prepare() {
    // A read that failed earlier may have left its tables and buffer behind.
    free_work();
    // Zeroed tables: a code that names an entry never added still walks to a defined end.
    prefix = static_cast<std::uint16_t*>(std::calloc(kTableSize, sizeof(std::uint16_t)));
    suffix = static_cast<unsigned char*>(std::calloc(kTableSize, 1));
    stack = static_cast<unsigned char*>(std::calloc(kTableSize, 1));
    if (prefix == nullptr || suffix == nullptr || stack == nullptr) {
        free_work();
        return false;
    }
    stack_count = 0;
    // Every read starts from the construction state, so reading a second file into the same
    // object decodes it from its first pixel.
    interlaced = 0;
    colors = 0;
    bits = 0;
    color_mask = 0;
    old_code = 0;
    first_char = 0;
    pass = 1;
    column = 0;
    row = 0;
    decode_failed_ = false;
    if (data == nullptr || data->dib != nullptr) return renew_data();
    return true;
}

int GIFImage::decode(std::istream& in) {
    ColourTable table;
    std::uint16_t dib_bits = 0;
    if (!read_screen(in, table) || !skip_to_image(in) || !read_descriptor(in, table) ||
        !read_data(in, table, dib_bits) || !pack_bitmap(table, dib_bits))
        return 0;
    free_work();
    return 1;
}

bool GIFImage::read_colour_table(std::istream& in, unsigned char flags, ColourTable& table) {
    bits = static_cast<std::uint16_t>((flags & 7) + 1);
    colors = static_cast<std::uint16_t>(1u << bits);
    color_mask = static_cast<std::uint16_t>(colors - 1);
    std::memset(table.rgb, 0, sizeof table.rgb);
    if (!read_exact(in, table.rgb, 3u * colors)) return false;
    table.given = true;
    return true;
}

bool GIFImage::read_screen(std::istream& in, ColourTable& table) {
    if (!read_exact(in, header, sizeof header)) return false;
    if (header[0] != 'G' || header[1] != 'I' || header[2] != 'F' || header[3] != '8') return false;
    if (!read_exact(in, screen, sizeof screen)) return false;
    if (screen[4] & 0x80) return read_colour_table(in, screen[4], table);
    return true;
}

bool GIFImage::skip_to_image(std::istream& in) {
    // Blocks up to the first image; a file that ends or reaches its trailer first has none.
    for (;;) {
        const int block = in.get();
        if (block == std::char_traits<char>::eof() || block == 0x3B) return false;
        if (block == 0x2C) return true;
        if (block == 0x21) {
            if (in.get() == std::char_traits<char>::eof()) return false;  // the label
            for (;;) {
                const int size = in.get();
                if (size == std::char_traits<char>::eof()) return false;
                if (size == 0) break;
                in.ignore(size);
                if (in.gcount() != size) return false;
            }
        }
    }
}

bool GIFImage::read_descriptor(std::istream& in, ColourTable& table) {
    if (!read_exact(in, descriptor, sizeof descriptor)) return false;
    const unsigned char flags = descriptor[8];
    if (flags & 0x40) interlaced = 1;
    const std::uint32_t count = static_cast<std::uint32_t>(image_width()) * image_height();
    if (count == 0 || count > kMaxPixels) return false;
    pixels = static_cast<unsigned char*>(std::calloc(count, 1));
    if (pixels == nullptr) return false;
    if (flags & 0x80) return read_colour_table(in, flags, table);
    return true;
}

bool GIFImage::read_data(std::istream& in, ColourTable& table, std::uint16_t& dib_bits) {
    const int size_byte = in.get();
    if (size_byte == std::char_traits<char>::eof()) return false;
    min_code_size = static_cast<std::uint16_t>(size_byte);
    if (min_code_size < 2 || min_code_size > 8) return false;

    if (!table.given) {
        // No table in the file: a grey ramp over every value a pixel code can hold.
        bits = min_code_size;
        colors = static_cast<std::uint16_t>(1u << bits);
        color_mask = static_cast<std::uint16_t>(colors - 1);
        for (std::uint32_t i = 0; i < colors; ++i) {
            const auto grey = static_cast<unsigned char>(i * 255u / (colors - 1u));
            table.rgb[3 * i] = table.rgb[3 * i + 1] = table.rgb[3 * i + 2] = grey;
        }
    }

    dib_bits = dib_bits_for(bits);
    // The row length has to fit the block's 16-bit row size.
    if (static_cast<std::uint32_t>(image_width()) * dib_bits + 7 >= 65536u) return false;

    clear_code = static_cast<std::uint16_t>(1u << min_code_size);
    end_code = static_cast<std::uint16_t>(clear_code + 1);
    restart_codes();

    process_gif(in, pixels);
    return true;
}

bool GIFImage::pack_bitmap(const ColourTable& table, std::uint16_t dib_bits) {
    const std::uint32_t width = image_width();
    const std::uint32_t height = image_height();
    const std::uint32_t dib_colors = 1u << dib_bits;
    const std::uint32_t row_bytes = (width * dib_bits + 7) / 8;
    const std::uint32_t row_size = (row_bytes + 3) & ~3u;
    const std::uint32_t rows_offset = 40 + 4 * dib_colors;
    const std::uint32_t total = row_size * height + rows_offset;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, total);
    if (handle == 0) return false;
    auto* dib = static_cast<BYTE*>(GlobalLock(handle));
    if (dib == nullptr) {
        GlobalFree(handle);
        return false;
    }
    data->dib = dib;
    data->row_size = static_cast<std::uint16_t>(row_size);

    put_dword(dib + 0, 40);
    put_dword(dib + 4, width);
    put_dword(dib + 8, height);
    put_word(dib + 12, 1);
    put_word(dib + 14, dib_bits);
    put_dword(dib + 16, 0);  // BI_RGB
    put_dword(dib + 20, height * row_size);
    // Pels per metre, colours used and important stay 0 from the zeroed block.

    for (std::uint32_t i = 0; i < colors; ++i) {
        BYTE* quad = dib + 40 + 4 * i;
        quad[0] = table.rgb[3 * i + 2];
        quad[1] = table.rgb[3 * i + 1];
        quad[2] = table.rgb[3 * i];
        quad[3] = 0;
    }

    // Top image row last in memory; the padding at each row's end stays 0 from the zeroed block.
    const unsigned per_byte = 8 / dib_bits;
    const unsigned value_mask = dib_colors - 1;
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* source = pixels + y * width;
        BYTE* target = dib + rows_offset + (height - 1 - y) * row_size;
        if (dib_bits == 8) {
            std::memcpy(target, source, width);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned shift = (per_byte - 1 - x % per_byte) * dib_bits;
            target[x / per_byte] |= static_cast<BYTE>((source[x] & value_mask) << shift);
        }
    }
    return true;
}

void GIFImage::process_gif(std::istream& in, unsigned char* pixel_buffer) {
    // Only with the tables made and the code state set, as read sets it before the data.
    if (prefix == nullptr || suffix == nullptr || stack == nullptr) return;
    if (code_size < 3 || code_size > kMaxCodeSize || min_code_size < 2 || min_code_size > 8) return;
    unsigned char block[256];
    std::uint32_t accumulator = 0;
    std::uint16_t bit_count = 0;

    auto push = [this](unsigned char value) {
        if (stack_count >= kTableSize) return false;
        stack[stack_count++] = value;
        return true;
    };

    for (;;) {
        const int size = in.get();
        if (size == std::char_traits<char>::eof() || size == 0) return;
        in.read(reinterpret_cast<char*>(block), size);
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            accumulator |= static_cast<std::uint32_t>(block[i]) << bit_count;
            bit_count = static_cast<std::uint16_t>(bit_count + 8);
            while (bit_count >= code_size) {
                code = static_cast<std::uint16_t>(accumulator & code_mask);
                accumulator >>= code_size;
                bit_count = static_cast<std::uint16_t>(bit_count - code_size);

                if (code == end_code) return;
                if (code == clear_code) {
                    restart_codes();
                    stack_count = 0;
                    old_code = kNoCode;
                    continue;
                }
                if (old_code == kNoCode) {
                    first_char = static_cast<std::uint16_t>(code & color_mask);
                    add_to_image(pixel_buffer, first_char);
                    old_code = code;
                    continue;
                }

                const std::uint16_t incoming = code;
                if (code >= next_code) {
                    // Not in the table yet: the previous string and its own first pixel.
                    push(static_cast<unsigned char>(first_char));
                    code = old_code;
                }
                // Corrupt data can make the chains loop; a string longer than the stack can
                // only come from such a loop, and the image is not decoded further.
                bool ended = true;
                while (code > color_mask) {
                    if (!push(suffix[code])) {
                        ended = false;
                        break;
                    }
                    code = prefix[code];
                }
                if (ended) {
                    first_char = static_cast<std::uint16_t>(code & color_mask);
                    ended = push(static_cast<unsigned char>(first_char));
                }
                if (!ended) {
                    stack_count = 0;
                    decode_failed_ = true;
                    return;
                }
                while (stack_count > 0) add_to_image(pixel_buffer, stack[--stack_count]);

                // A full table takes no more entries; decoding goes on with it as it is.
                if (next_code < kTableSize) {
                    prefix[next_code] = old_code;
                    suffix[next_code] = static_cast<unsigned char>(first_char);
                    ++next_code;
                }
                old_code = incoming;
                if (next_code >= code_limit && code_size < kMaxCodeSize) {
                    ++code_size;
                    code_limit = static_cast<std::uint16_t>(code_limit * 2);
                    code_mask = static_cast<std::uint16_t>(code_limit - 1);
                }
            }
        }
        if (got != size) return;  // the file ended inside this sub-block
    }
}

void GIFImage::restart_codes() {
    code_size = static_cast<std::uint16_t>(min_code_size + 1);
    next_code = static_cast<std::uint16_t>((1u << min_code_size) + 2);
    code_limit = static_cast<std::uint16_t>(1u << code_size);
    code_mask = static_cast<std::uint16_t>(code_limit - 1);
}

void GIFImage::add_to_image(unsigned char* pixel_buffer, unsigned short value) {
    const std::uint32_t width = image_width();
    const std::uint32_t height = image_height();
    // Pixels beyond the image are dropped: the position may run past the last row.
    if (pixel_buffer != nullptr && row < height && column < width)
        pixel_buffer[static_cast<std::uint32_t>(row) * width + column] =
            static_cast<unsigned char>(value & 0xFF);

    const std::uint32_t next_column = static_cast<std::uint32_t>(column) + 1;
    if (next_column < width) {
        column = static_cast<std::uint16_t>(next_column);
        return;
    }
    column = 0;
    std::uint32_t next_row;
    if (!interlaced) {
        next_row = static_cast<std::uint32_t>(row) + 1;
    } else {
        static constexpr std::uint16_t kStep[5] = {0, 8, 8, 4, 2};
        static constexpr std::uint16_t kFirstRow[5] = {0, 0, 4, 2, 1};
        if (pass < 1 || pass > 4) pass = 4;
        next_row = static_cast<std::uint32_t>(row) + kStep[pass];
        // A pass whose first row lies outside the image has no rows at all.
        while (next_row >= height && pass < 4) {
            ++pass;
            next_row = kFirstRow[pass];
        }
    }
    // Held at 0xFFFF, which is past the last row of any image, so the row never wraps back in.
    row = static_cast<std::uint16_t>(std::min<std::uint32_t>(next_row, 0xFFFF));
}
