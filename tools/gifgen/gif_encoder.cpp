/*
 * Turns images of palette indices into the bytes of a GIF. encode_gif appends the header, global
 * table, extension blocks and images in the order a reader meets them, and hands the pixels of
 * each image, reordered first if interlaced, to lzw_encode. There a growing string table turns
 * pixel runs into codes, CodeWriter packs these into bytes, and the bytes are cut into sub-blocks.
 * Each image gets a fresh string table and bit buffer, so nothing carries over between images.
 */
#include "gif_encoder.h"

#include <algorithm>
#include <unordered_map>

namespace gifgen {

namespace {

constexpr int kMaxCodeSize = 12;
constexpr int kTableSize = 1 << kMaxCodeSize;

// Data cut into sub-blocks of at most 255 bytes each, closed by the empty sub-block.
template <typename Bytes>
void put_sub_blocks(std::vector<std::uint8_t>& out, const Bytes& data) {
    // 600 bytes become blocks of 255, 255 and 90. No block inside the data has length 0, which
    // would end it early; empty data leaves just the closing 0.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    out.push_back(0);
}

// Codes go out least significant bit first, cut into sub-blocks.
class CodeWriter {
public:
    void put(int code, int width) {
        // Fewer than 8 bits wait here between calls, so a code of up to 12 bits fits. The code
        // must be below 1 << width, or its upper bits would mix into the next one.
        accumulator_ |= static_cast<std::uint32_t>(code) << bit_count_;
        bit_count_ += width;
        while (bit_count_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(accumulator_ & 0xFF));
            accumulator_ >>= 8;
            bit_count_ -= 8;
        }
    }
    std::vector<std::uint8_t> finish(int min_code_size) {
        // The last bits go out in a byte filled up with zeros. The buffers aren't reset, so a
        // writer serves one image.
        if (bit_count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(accumulator_ & 0xFF));
        std::vector<std::uint8_t> out{static_cast<std::uint8_t>(min_code_size)};
        put_sub_blocks(out, bytes_);
        return out;
    }

private:
    std::uint32_t accumulator_ = 0;
    int bit_count_ = 0;
    std::vector<std::uint8_t> bytes_;
};

void put_word(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put_table(std::vector<std::uint8_t>& out, const std::vector<Color>& table) {
    const std::size_t entries = std::size_t{1} << table_bits(table.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const Color c = i < table.size() ? table[i] : Color{};
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
}

std::vector<std::uint8_t> interlace_rows(const GifImage& image) {
    std::vector<std::uint8_t> out;
    out.reserve(image.pixels.size());
    // A height of 10 gives rows 0 8, then 4, then 2 6, then 1 3 5 7 9. The pixels must hold width
    // x height values, as the copies aren't bounds-checked.
    static constexpr int kFirst[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kFirst[pass]; y < image.height; y += kStep[pass])
            out.insert(out.end(), image.pixels.begin() + y * image.width,
                       image.pixels.begin() + (y + 1) * image.width);
    return out;
}

}  // namespace

int table_bits(std::size_t entries) {
    // 5 entries give 3 bits and 16 give 4; 0 entries still give 1, and anything over 256 stays at
    // 8.
    int bits = 1;
    while (bits < 8 && (std::size_t{1} << bits) < entries) ++bits;
    return bits;
}

// Greedy matching: prefix is the code of the longest known string so far. Once prefix plus the
// next pixel is unknown, prefix is sent, the longer string is stored and matching restarts at that
// pixel. With min_code_size 2, pixels 1 1 1 1 give 4 (clear), 1, 6, 1, 5 (end).
std::vector<std::uint8_t> lzw_encode(const std::vector<std::uint8_t>& pixels, int min_code_size,
                                     LzwOptions options) {
    const int clear = 1 << min_code_size;
    const int end = clear + 1;
    CodeWriter writer;
    // Holds strings of two pixels or more; a single pixel is its own code.
    std::unordered_map<std::uint32_t, int> strings;  // (prefix code << 8 | pixel) -> code
    int next = clear + 2;
    int width = min_code_size + 1;

    auto reset = [&] {
        strings.clear();
        next = clear + 2;
        width = min_code_size + 1;
    };

    writer.put(clear, width);
    if (!pixels.empty()) {
        int prefix = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | pixels[i];
            auto found = strings.find(key);
            if (found != strings.end()) {
                prefix = found->second;
                continue;
            }
            writer.put(prefix, width);
            if (next < kTableSize) {
                strings.emplace(key, next);
                // The reader adds this entry one code later, and widens after adding the entry
                // that fills the current width; so the width grows once the entry just made
                // needs the next bit.
                if (next == (1 << width) && width < kMaxCodeSize) ++width;
                ++next;
            }
            if (next == kTableSize && options.clear_when_full) {
                // Sent at the old width, since the reader narrows its codes only after it has read
                // the clear code.
                writer.put(clear, width);
                reset();
            }
            prefix = pixels[i];
        }
        writer.put(prefix, width);
    }
    writer.put(end, width);
    return writer.finish(min_code_size);
}

std::vector<std::uint8_t> encode_gif(const GifFile& file) {
    std::vector<std::uint8_t> out;
    out.reserve(1024);
    for (char c : {'G', 'I', 'F'}) out.push_back(static_cast<std::uint8_t>(c));
    for (int i = 0; i < 3; ++i)
        out.push_back(i < static_cast<int>(file.version.size())
                          ? static_cast<std::uint8_t>(file.version[i])
                          : '?');
    const GifImage* first = file.images.empty() ? nullptr : &file.images[0];
    put_word(out, file.screen_width != 0 ? file.screen_width : (first ? first->width : 0));
    put_word(out, file.screen_height != 0 ? file.screen_height : (first ? first->height : 0));
    std::uint8_t flags = 0;
    // Bit 7 says a table follows, and the low three bits hold its bit size less one: 16 colours
    // give 0xF3.
    if (!file.global_table.empty())
        flags = static_cast<std::uint8_t>(0x80 | 0x70 | (table_bits(file.global_table.size()) - 1));
    out.push_back(flags);
    out.push_back(0);  // background colour
    out.push_back(0);  // aspect ratio
    if (!file.global_table.empty()) put_table(out, file.global_table);

    for (const auto& block : file.extensions) out.insert(out.end(), block.begin(), block.end());

    for (const GifImage& image : file.images) {
        out.push_back(0x2C);
        put_word(out, image.left);
        put_word(out, image.top);
        put_word(out, image.width);
        put_word(out, image.height);
        std::uint8_t image_flags = 0;
        if (!image.local_table.empty())
            image_flags =
                static_cast<std::uint8_t>(0x80 | (table_bits(image.local_table.size()) - 1));
        if (image.interlaced) image_flags |= 0x40;
        out.push_back(image_flags);
        if (!image.local_table.empty()) put_table(out, image.local_table);
        // LZW in GIF starts at 2 bits, so a two-colour table, or no table at all, still gives
        // min_code_size 2.
        int bits = table_bits(!image.local_table.empty() ? image.local_table.size()
                                                         : file.global_table.size());
        int min_code_size = image.min_code_size != 0 ? image.min_code_size : (bits < 2 ? 2 : bits);
        const auto data = lzw_encode(image.interlaced ? interlace_rows(image) : image.pixels,
                                     min_code_size, file.lzw);
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    return out;
}

std::vector<std::uint8_t> comment_extension(const std::string& text) {
    std::vector<std::uint8_t> out{0x21, 0xFE};
    put_sub_blocks(out, text);
    return out;
}

// A negative index means no transparent colour. Delay 5 and index 1 give 21 F9 04 01 05 00 01 00.
std::vector<std::uint8_t> graphic_control_extension(std::uint16_t delay, int transparent_index) {
    std::vector<std::uint8_t> out{0x21, 0xF9, 4};
    out.push_back(transparent_index >= 0 ? 1 : 0);
    put_word(out, delay);
    out.push_back(static_cast<std::uint8_t>(transparent_index >= 0 ? transparent_index : 0));
    out.push_back(0);
    return out;
}

}  // namespace gifgen
