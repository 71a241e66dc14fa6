// The GIF reader: what it takes and refuses, how it lays the pixels into the DIB, its LZW
// decoding on hand-built code streams, and that no broken input makes it misbehave.

#include <gtest/gtest.h>

#include <fstream>

#include "dib_view.h"
#include "gif_encoder.h"

namespace {

using gifgen::Color;
using Bytes = std::vector<std::uint8_t>;

std::vector<Color> ramp(int entries) {
    std::vector<Color> out;
    for (int i = 0; i < entries; ++i)
        out.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i * 7)});
    return out;
}

std::vector<std::uint8_t> pattern(int width, int height, int colors) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(static_cast<std::uint8_t>((x * 7 + y * 3 + x * y) % colors));
    return out;
}

gifgen::GifFile simple_file(int width, int height, int colors, bool interlaced = false) {
    gifgen::GifFile file;
    file.global_table = ramp(colors);
    gifgen::GifImage image;
    image.width = static_cast<std::uint16_t>(width);
    image.height = static_cast<std::uint16_t>(height);
    image.pixels = pattern(width, height, colors);
    image.interlaced = interlaced;
    file.images.push_back(image);
    return file;
}

std::vector<int> as_ints(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// Codes with their widths, packed least significant bit first into data sub-blocks and closed
// with the empty sub-block: the LZW data as it follows the minimum code size byte.
Bytes pack_codes(const std::vector<std::pair<int, int>>& codes) {
    Bytes data;
    std::uint32_t acc = 0;
    int count = 0;
    for (auto [code, width] : codes) {
        acc |= static_cast<std::uint32_t>(code) << count;
        count += width;
        while (count >= 8) {
            data.push_back(static_cast<std::uint8_t>(acc & 0xFF));
            acc >>= 8;
            count -= 8;
        }
    }
    if (count > 0) data.push_back(static_cast<std::uint8_t>(acc & 0xFF));
    Bytes out;
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + i, data.begin() + i + n);
    }
    out.push_back(0);
    return out;
}

// A GIF89a file with a 4-colour global table (minimum code size 2: clear 4, end 5, first free
// entry 6) and one width x height image whose LZW data is `lzw`.
Bytes four_colour_file(int width, int height, const Bytes& lzw, int min_code_size = 2) {
    Bytes f = {'G',
               'I',
               'F',
               '8',
               '9',
               'a',
               static_cast<std::uint8_t>(width),
               static_cast<std::uint8_t>(width >> 8),  // screen width
               static_cast<std::uint8_t>(height),
               static_cast<std::uint8_t>(height >> 8),  // screen height
               0x81,                                    // global table, 2 bits: 4 entries
               0,
               0,  // background, aspect
               0,
               0,
               0,
               255,
               0,
               0,
               0,
               255,
               0,
               0,
               0,
               255,   // black, red, green, blue
               0x2C,  // image separator
               0,
               0,
               0,
               0,  // left, top
               static_cast<std::uint8_t>(width),
               static_cast<std::uint8_t>(width >> 8),
               static_cast<std::uint8_t>(height),
               static_cast<std::uint8_t>(height >> 8),
               0x00,  // no local table, not interlaced
               static_cast<std::uint8_t>(min_code_size)};
    f.insert(f.end(), lzw.begin(), lzw.end());
    f.push_back(0x3B);
    return f;
}

TEST(GifReader, TakesVersionsBeginningWithEightAndRefusesOthers) {
    struct Case {
        const char* header;
        int result;
    } cases[] = {{"GIF87a", 1}, {"GIF89a", 1}, {"GIF8zz", 1}, {"GIF97a", 0},
                 {"GIF99a", 0}, {"GIX89a", 0}, {"gif89a", 0}, {"PNG89a", 0}};
    for (const Case& c : cases) {
        Bytes bytes = gifgen::encode_gif(simple_file(3, 2, 2));
        std::memcpy(bytes.data(), c.header, 6);
        GIFImage picture;
        EXPECT_EQ(read_bytes(picture, bytes), c.result) << c.header;
        EXPECT_EQ(picture.data->dib != nullptr, c.result == 1) << c.header;
    }
}

TEST(GifReader, ExtensionsBeforeTheImageChangeNothing) {
    const auto plain_file = simple_file(9, 5, 16);
    auto extended = plain_file;
    extended.extensions.push_back(gifgen::graphic_control_extension(10, 3));
    extended.extensions.push_back(gifgen::comment_extension(std::string(300, 'c')));
    extended.extensions.push_back({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.',
                                   '0', 3, 1, 0, 0, 0});      // application extension
    extended.extensions.push_back({0x21, 0x01, 2, 7, 7, 0});  // plain text, skipped alike
    extended.extensions.push_back({0x21, 0x99, 0});           // unknown label, no data
    GIFImage plain, with_extensions;
    ASSERT_EQ(read_bytes(plain, gifgen::encode_gif(plain_file)), 1);
    ASSERT_EQ(read_bytes(with_extensions, gifgen::encode_gif(extended)), 1);
    EXPECT_EQ(view_of(plain).bytes(), view_of(with_extensions).bytes());
}

// Rows of 1, 4 and 8 bits with their padding; the top image row is the last in memory.
TEST(GifReader, PacksRowsByBitDepthWithZeroPadding) {
    struct Case {
        int colors, width, bit_count, row_bytes, row_size;
    } cases[] = {{2, 10, 1, 2, 4},
                 {16, 80, 4, 40, 40},
                 {256, 81, 8, 81, 84},
                 {16, 3, 4, 2, 4},
                 {2, 33, 1, 5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colors << " colours, width " << c.width);
        const int height = 3;
        const auto file = simple_file(c.width, height, c.colors);
        GIFImage picture;
        ASSERT_EQ(read_bytes(picture, gifgen::encode_gif(file)), 1);
        const DibView dib = view_of(picture);
        EXPECT_EQ(dib_dword(dib.dib, 0), 40u);
        EXPECT_EQ(dib.width(), c.width);
        EXPECT_EQ(dib.height(), height);
        EXPECT_EQ(dib_word(dib.dib, 12), 1);
        EXPECT_EQ(dib.bit_count(), c.bit_count);
        EXPECT_EQ(dib_dword(dib.dib, 16), 0u);
        EXPECT_EQ(dib_dword(dib.dib, 20), static_cast<std::uint32_t>(c.row_size * height));
        EXPECT_EQ(dib_dword(dib.dib, 32), 0u);  // biClrUsed
        EXPECT_EQ(picture.data->row_size, c.row_size);
        EXPECT_EQ(picture.numcolors(), c.colors);
        EXPECT_EQ(dib.color(c.colors - 1), (std::vector<int>{c.colors - 1, 255 - (c.colors - 1),
                                                             ((c.colors - 1) * 7) & 0xFF, 0}));
        EXPECT_EQ(dib.indices(), as_ints(file.images[0].pixels));
        for (int y = 0; y < height; ++y) {
            const BYTE* row = dib.image_row(y);
            // Bits after the last pixel of the last used byte, then whole padding bytes.
            const int used_bits = c.width * c.bit_count % 8;
            if (used_bits != 0) {
                EXPECT_EQ(row[c.row_bytes - 1] & ((1 << (8 - used_bits)) - 1), 0);
            }
            for (int i = c.row_bytes; i < c.row_size; ++i) EXPECT_EQ(row[i], 0) << "byte " << i;
        }
    }
}

TEST(GifReader, TwoColourRowOfTenKeepsPixelsEightAndNineInTheTopBits) {
    gifgen::GifFile file;
    file.global_table = {{0, 0, 0}, {255, 255, 255}};
    gifgen::GifImage image;
    image.width = 10;
    image.height = 1;
    image.pixels = {1, 0, 1, 1, 0, 0, 1, 0, 1, 1};
    file.images.push_back(image);
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, gifgen::encode_gif(file)), 1);
    const BYTE* row = view_of(picture).image_row(0);
    EXPECT_EQ(row[0], 0b10110010);
    EXPECT_EQ(row[1], 0b11000000);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[3], 0);
}

// Tables of 4, 8, 32, 64 and 128 entries have no DIB depth of their own: they are widened, the
// entries beyond the file's table black.
TEST(GifReader, WidensOddTableSizes) {
    struct Case {
        int colors, bit_count;
    } cases[] = {{4, 4}, {8, 4}, {32, 8}, {64, 8}, {128, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colors);
        const auto file = simple_file(7, 4, c.colors);
        GIFImage picture;
        ASSERT_EQ(read_bytes(picture, gifgen::encode_gif(file)), 1);
        const DibView dib = view_of(picture);
        EXPECT_EQ(dib.bit_count(), c.bit_count);
        EXPECT_EQ(picture.numcolors(), 1 << c.bit_count);
        EXPECT_EQ(dib.indices(), as_ints(file.images[0].pixels));
        EXPECT_EQ(dib.color(c.colors - 1)[0], c.colors - 1);
        for (int i = c.colors; i < (1 << c.bit_count); ++i)
            EXPECT_EQ(dib.color(i), (std::vector<int>{0, 0, 0, 0})) << "entry " << i;
    }
}

TEST(GifReader, InterlacedRowsArriveInPassOrder) {
    struct Case {
        int height;
        std::vector<int> order;  // image rows in the order the decoded pixels fill them
    } cases[] = {{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
                 {3, {0, 2, 1}},
                 {1, {0}},
                 {2, {0, 1}},
                 {5, {0, 4, 2, 1, 3}},
                 {17, {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        GIFImage picture;
        picture.descriptor[4] = 2;  // width 2
        picture.descriptor[6] = static_cast<unsigned char>(c.height);
        picture.interlaced = 1;
        std::vector<unsigned char> buffer(2 * c.height + 1, 0xEE);
        for (int k = 0; k < c.height; ++k) {
            picture.add_to_image(buffer.data(), static_cast<unsigned short>(k));
            picture.add_to_image(buffer.data(), static_cast<unsigned short>(k));
        }
        // Pixels beyond the last pass are dropped.
        for (int k = 0; k < 6; ++k) picture.add_to_image(buffer.data(), 0x77);
        for (int k = 0; k < c.height; ++k) {
            EXPECT_EQ(buffer[2 * c.order[k]], k) << "row " << c.order[k];
            EXPECT_EQ(buffer[2 * c.order[k] + 1], k) << "row " << c.order[k];
        }
        EXPECT_EQ(buffer[2 * c.height], 0xEE);
    }
}

TEST(GifReader, InterlacedImageEqualsThePlainOne) {
    for (int height : {1, 2, 3, 4, 5, 9, 10, 17}) {
        SCOPED_TRACE(height);
        GIFImage plain, interlaced;
        ASSERT_EQ(read_bytes(plain, gifgen::encode_gif(simple_file(6, height, 16))), 1);
        ASSERT_EQ(read_bytes(interlaced, gifgen::encode_gif(simple_file(6, height, 16, true))), 1);
        EXPECT_EQ(view_of(plain).bytes(), view_of(interlaced).bytes());
    }
}

TEST(GifReader, LocalTableReplacesTheGlobalOne) {
    auto file = simple_file(5, 3, 2);
    file.images[0].local_table = ramp(16);
    for (auto& c : file.images[0].local_table) c.b = 99;
    file.images[0].pixels = pattern(5, 3, 16);
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, gifgen::encode_gif(file)), 1);
    const DibView dib = view_of(picture);
    EXPECT_EQ(dib.bit_count(), 4);
    EXPECT_EQ(picture.numcolors(), 16);
    EXPECT_EQ(dib.color(1), (std::vector<int>{1, 254, 99, 0}));
    EXPECT_EQ(dib.indices(), as_ints(file.images[0].pixels));
}

// clear, 2, 0, 6 ("2 0"), 8 = next_code: the previous string "2 0" and its own first pixel.
// Entry 7 fills the 3-bit codes, so the width grows to 4 before the code 8.
TEST(GifReader, CodeEqualToNextCodeRepeatsThePreviousStringsFirstPixel) {
    const Bytes lzw = pack_codes({{4, 3}, {2, 3}, {0, 3}, {6, 3}, {8, 4}, {5, 4}});
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, four_colour_file(7, 1, lzw)), 1);
    EXPECT_EQ(view_of(picture).indices(), (std::vector<int>{2, 0, 2, 0, 2, 0, 2}));
}

// A code is a single pixel exactly when it fits the colour table, whatever the clear code: with
// an 8-colour table and minimum code size 2, the code 6 is the pixel 6 even after entry 6 ("1 2")
// was made.
TEST(GifReader, CodesWithinTheColourTableArePixels) {
    Bytes f = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 1, 0, 0x82, 0, 0};  // 8-entry global table
    for (int i = 0; i < 8; ++i) f.insert(f.end(), {static_cast<std::uint8_t>(i * 30), 0, 0});
    f.insert(f.end(), {0x2C, 0, 0, 0, 0, 4, 0, 1, 0, 0x00, 2});
    const Bytes lzw = pack_codes({{4, 3}, {1, 3}, {2, 3}, {6, 3}, {5, 4}});
    f.insert(f.end(), lzw.begin(), lzw.end());
    f.push_back(0x3B);
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, f), 1);
    EXPECT_EQ(view_of(picture).indices(), (std::vector<int>{1, 2, 6, 0}));
}

// Single-pixel codes only, with the width worked out from the decoder's rule (grow when the
// next free entry reaches 1 << width, never beyond 12 bits) and no clear code when the table
// fills: 5000 codes go past the 4096 entries, so the last ones are read at 12 bits with the
// table full.
TEST(GifReader, CodeWidthGrowsEachTimeTheTableFillsAndStopsAtTwelve) {
    const int count = 5000;
    std::vector<std::pair<int, int>> codes{{4, 3}};
    std::vector<int> want;
    int width = 3, next = 6;
    for (int i = 0; i < count; ++i) {
        const int pixel = (i * 5 + i / 7) % 4;
        codes.push_back({pixel, width});
        want.push_back(pixel);
        if (i == 0) continue;  // the first code after a clear adds no entry
        if (next < 4096) ++next;
        if (next >= (1 << width) && width < 12) ++width;
    }
    EXPECT_EQ(width, 12);
    codes.push_back({5, width});
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, four_colour_file(count, 1, pack_codes(codes))), 1);
    EXPECT_EQ(view_of(picture).indices(), want);
}

// The encoder's own streams, with and without a clear code at a full table, on noise that
// fills the table many times.
TEST(GifReader, LargeNoisyImagesRoundTrip) {
    for (bool clear_when_full : {true, false}) {
        SCOPED_TRACE(clear_when_full);
        auto file = simple_file(300, 120, 256);
        std::uint32_t seed = 12345;
        for (auto& p : file.images[0].pixels) {
            seed = seed * 1103515245u + 12345u;
            p = static_cast<std::uint8_t>((seed >> 16) % ((seed >> 28) + 1));
        }
        file.lzw.clear_when_full = clear_when_full;
        GIFImage picture;
        ASSERT_EQ(read_bytes(picture, gifgen::encode_gif(file)), 1);
        EXPECT_EQ(view_of(picture).indices(), as_ints(file.images[0].pixels));
    }
}

TEST(GifReader, DataEndingEarlyStillGivesThePicture) {
    // The empty sub-block comes before the end code, two of the four pixels decoded.
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, four_colour_file(4, 1, pack_codes({{4, 3}, {1, 3}, {2, 3}}))), 1);
    EXPECT_EQ(view_of(picture).indices(), (std::vector<int>{1, 2, 0, 0}));
}

// Every cut of a valid file: cut before its minimum code size byte nothing can be made; from
// that byte on, what was decoded is kept.
TEST(GifReader, FileCutShortAnywhere) {
    const auto file = simple_file(6, 4, 16);
    const Bytes whole = gifgen::encode_gif(file);
    const std::size_t code_size_byte = 6 + 7 + 48 + 10;
    ASSERT_EQ(whole[code_size_byte], 4);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        GIFImage picture;
        const int result = read_bytes(picture, cut);
        EXPECT_EQ(result, length > code_size_byte ? 1 : 0) << "length " << length;
        EXPECT_EQ(picture.data->dib != nullptr, result == 1);
    }
}

TEST(GifReader, FilesWithoutAPicture) {
    const Bytes only_trailer = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    const Bytes extension_then_end = {'G', 'I', 'F', '8',  '9',  'a', 1,   0,   1,   0,
                                      0,   0,   0,   0x21, 0xFE, 3,   'a', 'b', 'c', 0};
    const Bytes cut_extension = {'G', 'I', 'F', '8', '9',  'a',  1, 0,  1,
                                 0,   0,   0,   0,   0x21, 0xFE, 9, 'a'};
    const Bytes stray_bytes_only = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 7, 7, 7};
    for (const Bytes& bytes : {only_trailer, extension_then_end, cut_extension, stray_bytes_only}) {
        GIFImage picture;
        EXPECT_EQ(read_bytes(picture, bytes), 0);
        EXPECT_EQ(picture.data->dib, nullptr);
    }
}

TEST(GifReader, RefusesSizesItCannotHold) {
    struct Case {
        int width, height, colors, result;
    } cases[] = {{0, 5, 2, 0},      {5, 0, 2, 0},      {4097, 4097, 2, 0}, {4096, 4096, 2, 1},
                 {8192, 1, 256, 0}, {8191, 1, 256, 1}, {16382, 1, 16, 1},  {16383, 1, 16, 0},
                 {65528, 1, 2, 1},  {65529, 1, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        gifgen::GifFile file;
        file.global_table = ramp(c.colors);
        gifgen::GifImage image;
        image.width = static_cast<std::uint16_t>(c.width);
        image.height = static_cast<std::uint16_t>(c.height);
        image.pixels.assign(std::size_t{1}, 1);  // one pixel of data is enough
        file.images.push_back(image);
        GIFImage picture;
        EXPECT_EQ(read_bytes(picture, gifgen::encode_gif(file)), c.result);
        if (c.result == 1) {
            EXPECT_EQ(view_of(picture).index(0, 0), 1);
        }
    }
}

TEST(GifReader, MinimumCodeSizeOutsideTwoToEightIsRefused) {
    for (int size : {0, 1, 9, 12, 255}) {
        GIFImage picture;
        EXPECT_EQ(read_bytes(picture, four_colour_file(2, 1, {0}, size)), 0) << size;
    }
    GIFImage eight;
    EXPECT_EQ(
        read_bytes(eight, four_colour_file(2, 1, pack_codes({{256, 9}, {1, 9}, {257, 9}}), 8)), 1);
    EXPECT_EQ(view_of(eight).indices(), (std::vector<int>{1, 0}));
}

// With no colour table at all, a grey ramp over the values a pixel code can hold.
TEST(GifReader, NoColourTableGivesAGreyRamp) {
    Bytes f = {'G',  'I', 'F', '8', '7', 'a', 3, 0, 1, 0,    0x00, 0, 0,  // no global table
               0x2C, 0,   0,   0,   0,   3,   0, 1, 0, 0x00, 2};          // no local table, size 2
    const Bytes lzw = pack_codes({{4, 3}, {3, 3}, {1, 3}, {2, 3}, {5, 4}});
    f.insert(f.end(), lzw.begin(), lzw.end());
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, f), 1);
    const DibView dib = view_of(picture);
    EXPECT_EQ(dib.bit_count(), 4);
    EXPECT_EQ(dib.indices(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(dib.color(0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(dib.color(1), (std::vector<int>{85, 85, 85, 0}));
    EXPECT_EQ(dib.color(3), (std::vector<int>{255, 255, 255, 0}));
    EXPECT_EQ(dib.color(4), (std::vector<int>{0, 0, 0, 0}));
}

// Before any clear code the previous code is 0, as the object was made: the first code is then
// decoded as a string following the pixel 0, and the entry it adds is "0" and its first pixel.
TEST(GifReader, FirstCodeWithoutAClearCode) {
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, four_colour_file(3, 1, pack_codes({{2, 3}, {6, 3}, {5, 4}}))), 1);
    EXPECT_EQ(view_of(picture).indices(), (std::vector<int>{2, 0, 2}));
}

TEST(GifReader, MorePixelsThanTheImageHoldsAreDropped) {
    auto big = simple_file(4, 4, 16);
    Bytes bytes = gifgen::encode_gif(big);
    // Make the descriptor say 2 x 2 (its width and height follow the separator and left/top).
    const std::size_t descriptor = 6 + 7 + 48 + 1;
    ASSERT_EQ(bytes[descriptor - 1], 0x2C);
    bytes[descriptor + 4] = 2;
    bytes[descriptor + 6] = 2;
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, bytes), 1);
    const auto& p = big.images[0].pixels;
    EXPECT_EQ(view_of(picture).indices(), (std::vector<int>{p[0], p[1], p[2], p[3]}));
}

// Corrupt streams must stop without touching memory outside the tables: a code beyond the
// next free entry, and then chains 7 -> 9 -> 7 that never reach a single pixel.
TEST(GifReader, CorruptCodesStopDecodingButKeepThePicture) {
    const Bytes lzw = pack_codes({{4, 3},
                                  {0, 3},
                                  {7, 3},  // beyond next_code 6: taken as "0 0"; previous code 7
                                  {1, 3},  // entry 7 = (7, 1): its own prefix; the width grows
                                  {7, 4},  // a chain that never ends: decoding stops here
                                  {2, 4},
                                  {5, 4}});
    GIFImage picture;
    ASSERT_EQ(read_bytes(picture, four_colour_file(8, 1, lzw)), 1);
    EXPECT_EQ(view_of(picture).indices(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST(GifReader, ReadFromAnOpenFileStreamIsNotAWayIn) {
    const std::string path = testing::TempDir() + "/poltrax_reader_stream.gif";
    const Bytes bytes = gifgen::encode_gif(simple_file(4, 4, 16));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    GIFImage picture;
    ASSERT_EQ(picture.read(path.c_str()), 1);
    BYTE* before = picture.data->dib;
    std::ifstream open(path, std::ios::binary);
    Image& as_image = picture;
    EXPECT_EQ(as_image.read(open), 0);
    EXPECT_EQ(picture.data->dib, before);
    EXPECT_EQ(open.tellg(), 0);
    EXPECT_EQ(picture.read((path + ".missing").c_str()), 0);
    EXPECT_EQ(picture.data->dib, nullptr);
}

TEST(GifReader, SecondReadIntoTheSameObjectStartsAfresh) {
    const auto interlaced = simple_file(5, 10, 16, true);
    const auto plain = simple_file(7, 3, 2);
    GIFImage reused, fresh;
    ASSERT_EQ(read_bytes(reused, gifgen::encode_gif(interlaced)), 1);
    ASSERT_EQ(read_bytes(reused, gifgen::encode_gif(plain)), 1);
    ASSERT_EQ(read_bytes(fresh, gifgen::encode_gif(plain)), 1);
    EXPECT_EQ(view_of(reused).bytes(), view_of(fresh).bytes());
    EXPECT_EQ(reused.prefix, nullptr);
    EXPECT_EQ(reused.pixels, nullptr);
}

}  // namespace
