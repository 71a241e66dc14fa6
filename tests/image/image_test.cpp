// The picture base: colour counts, the palette, the device bitmap and showing, on DIBs built by
// hand and on pictures read from GIF data.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "dib_view.h"
#include "gif_encoder.h"
#include "platform/kernel/kernel.h"
#include "support/packed_dib.h"

namespace {

constexpr COLORREF kSentinel = RGB(0xEE, 0x11, 0xEE);

// A memory context over a bitmap filled with the sentinel colour.
struct Target {
    HDC dc;
    HBITMAP bitmap;
    HBITMAP kept;
    Target(int width, int height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        for (auto& p : bitmap->bits) p = kSentinel;
        kept = SelectObject(dc, bitmap);
    }
    ~Target() {
        SelectObject(dc, kept);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // '.' the sentinel, else the legend's letter for the colour, '?' for any other.
    std::vector<std::string> map(const std::map<COLORREF, char>& legend) const {
        std::vector<std::string> rows;
        for (int y = 0; y < bitmap->height; ++y) {
            std::string row;
            for (int x = 0; x < bitmap->width; ++x) {
                const COLORREF c = bitmap->row(y)[x];
                auto it = legend.find(c);
                row += c == kSentinel ? '.' : it != legend.end() ? it->second : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

std::string joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) out += "\n" + r;
    return out;
}

#define EXPECT_MAP(have, ...)                                                                    \
    do {                                                                                         \
        const std::vector<std::string> want_rows = {__VA_ARGS__};                                \
        EXPECT_EQ(have, want_rows) << "have:" << joined(have) << "\nwant:" << joined(want_rows); \
    } while (0)

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kWhite = RGB(255, 255, 255), kBlack = 0;
const std::map<COLORREF, char> kLegend = {
    {kRed, 'R'}, {kGreen, 'G'}, {kBlue, 'B'}, {kWhite, 'W'}, {kBlack, 'K'}};

// A 2 x 2 GIF: red green / blue white.
std::unique_ptr<GIFImage> two_by_two() {
    gifgen::GifFile file;
    file.global_table = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    gifgen::GifImage image;
    image.width = 2;
    image.height = 2;
    image.pixels = {0, 1, 2, 3};
    file.images.push_back(image);
    auto picture = std::make_unique<GIFImage>();
    EXPECT_EQ(read_bytes(*picture, gifgen::encode_gif(file)), 1);
    return picture;
}

// A packed DIB in global memory, made by hand: the header's bit count and colours used, a
// colour table of `table` entries, then the rows.
void attach_dib(Image& image, int width, int height, int bit_count, DWORD clr_used,
                const std::vector<COLORREF>& table, const std::vector<BYTE>& rows, int row_size) {
    const std::vector<std::uint8_t> packed =
        PackedDib(width, height, bit_count, clr_used, table, rows);
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(packed.size()));
    ASSERT_NE(handle, 0u);
    auto* dib = static_cast<BYTE*>(GlobalLock(handle));
    std::memcpy(dib, packed.data(), packed.size());
    image.data->dib = dib;
    image.data->row_size = static_cast<std::uint16_t>(row_size);
}

TEST(Image, EmptyPictureDrawsNothingAndMakesNothing) {
    GIFImage empty;
    Target target(4, 3);
    empty.show(target.dc, 0, 0, 0, 0, 4, 3, SRCCOPY);
    EXPECT_MAP(target.map(kLegend), "....", "....", "....");
    EXPECT_EQ(empty.data->palette, nullptr);
    EXPECT_EQ(empty.data->bitmap, nullptr);
    EXPECT_EQ(empty.numcolors(), 0);

    Image base;  // the base class reads nothing
    EXPECT_EQ(base.read("g001.gif"), 0);
    EXPECT_EQ(base.write("x.gif"), 0);
    base.show(target.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
    EXPECT_MAP(target.map(kLegend), "....", "....", "....");
}

TEST(Image, ShowStretchesTheWholePicture) {
    const auto picture = two_by_two();
    {
        Target target(5, 4);  // width and height 0: the picture's own size
        picture->show(target.dc, 0, 0, 1, 1, 0, 0, SRCCOPY);
        EXPECT_MAP(target.map(kLegend), ".....", ".RG..", ".BW..", ".....");
    }
    {
        Target target(6, 5);  // twice its size, as a 40 x 40 picture in the 80 x 80 square
        picture->show(target.dc, 0, 0, 1, 0, 4, 4, SRCCOPY);
        EXPECT_MAP(target.map(kLegend), ".RRGG.", ".RRGG.", ".BBWW.", ".BBWW.", "......");
    }
}

TEST(Image, PaletteAndDeviceBitmapAreMadeOnceAndKept) {
    const auto picture = two_by_two();
    EXPECT_EQ(picture->data->palette, nullptr);
    Target first(2, 2), second(2, 2);
    HPALETTE earlier = CreatePalette([] {
        static LOGPALETTE one{0x300, 1, {{1, 2, 3, 0}}};
        return &one;
    }());
    SelectPalette(first.dc, earlier, FALSE);
    picture->show(first.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
    HPALETTE palette = picture->data->palette;
    HBITMAP bitmap = picture->data->bitmap;
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(bitmap, nullptr);
    // The picture's palette was selected only while the device bitmap was made.
    EXPECT_EQ(first.dc->palette, earlier);
    ASSERT_EQ(palette->entries.size(), 16u);  // the 4-entry table widened to 16
    EXPECT_EQ(palette->entries[2].peBlue, 255);
    EXPECT_EQ(palette->entries[2].peRed, 0);
    EXPECT_EQ(palette->entries[3].peGreen, 255);
    picture->show(second.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
    EXPECT_EQ(picture->data->palette, palette);
    EXPECT_EQ(picture->data->bitmap, bitmap);
    EXPECT_MAP(second.map(kLegend), "RG", "BW");
    SelectPalette(first.dc, picture->data->palette, FALSE);  // release `earlier`
    DeleteObject(earlier);
}

// A 4-bit DIB with no colour count has 16 colours; an 8-bit one with 5 has a 5-entry palette
// and its rows right after those 5 entries; any other depth has none, its rows right after the
// header.
TEST(Image, ColourCountsFromTheHeader) {
    {
        Image image;
        std::vector<COLORREF> table(16, kBlack);
        table[1] = kRed;
        table[15] = kBlue;
        attach_dib(image, 3, 1, 4, 0, table, {0x1F, 0x10, 0, 0}, 4);
        EXPECT_EQ(image.numcolors(), 16);
        Target target(3, 1);
        image.show(target.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
        ASSERT_NE(image.data->palette, nullptr);
        EXPECT_EQ(image.data->palette->entries.size(), 16u);
        EXPECT_MAP(target.map(kLegend), "RBR");
    }
    {
        Image image;
        attach_dib(image, 3, 2, 8, 5, {kBlack, kRed, kGreen, kBlue, kWhite},
                   {4, 3, 2, 0, 1, 2, 3, 0}, 4);  // bottom row first
        EXPECT_EQ(image.numcolors(), 5);
        Target target(3, 2);
        image.show(target.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
        ASSERT_NE(image.data->palette, nullptr);
        EXPECT_EQ(image.data->palette->entries.size(), 5u);
        EXPECT_EQ(image.data->palette->entries[4].peRed, 255);
        EXPECT_MAP(target.map(kLegend), "RGB", "WBG");
    }
    {
        Image image;  // 24 bits: no table, so the rows start at offset 40
        attach_dib(image, 2, 1, 24, 0, {}, {0, 0, 255, 255, 0, 0, 0, 0}, 8);
        EXPECT_EQ(image.numcolors(), 0);
        Target target(2, 1);
        image.show(target.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
        EXPECT_EQ(image.data->palette, nullptr);
        EXPECT_MAP(target.map(kLegend), "RB");
    }
}

// A header may claim more colours than its block holds: the palette takes only what is there.
TEST(Image, PaletteNeverReadsPastTheBlock) {
    Image image;
    attach_dib(image, 1, 1, 8, 5000, {kRed, kGreen}, {}, 4);
    image.make_palette();
    ASSERT_NE(image.data->palette, nullptr);
    EXPECT_EQ(image.data->palette->entries.size(), 2u);
}

// Nor is a device bitmap made from rows or a colour table that the block does not hold: such a
// picture draws nothing.
TEST(Image, DeviceBitmapNeverReadsPastTheBlock) {
    struct Case {
        const char* what;
        int height;
        DWORD clr_used;
        std::vector<COLORREF> table;
        std::vector<BYTE> rows;
    } cases[] = {
        {"rows placed after 5000 colours", 1, 5000, {kRed, kGreen}, {1, 0, 0, 0}},
        {"three rows claimed, one held", 3, 2, {kRed, kGreen}, {1, 0, 0, 0}},
        {"a 256-entry table claimed, two held", 1, 0, {kRed, kGreen}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        attach_dib(image, 1, c.height, 8, c.clr_used, c.table, c.rows, 4);
        Target target(1, 1);
        image.show(target.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
        EXPECT_EQ(image.data->bitmap, nullptr);
        EXPECT_MAP(target.map(kLegend), ".");
    }
    Image whole;  // the same picture with all it claims held is drawn
    attach_dib(whole, 1, 1, 8, 2, {kRed, kGreen}, {1, 0, 0, 0}, 4);
    Target target(1, 1);
    whole.show(target.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
    EXPECT_MAP(target.map(kLegend), "G");
}

TEST(Image, ReadingAgainReleasesTheOldPictureAndItsObjects) {
    const auto picture = two_by_two();
    Target target(2, 2);
    picture->show(target.dc, 0, 0, 0, 0, 0, 0, SRCCOPY);
    const HGLOBAL old_memory = GlobalHandle(picture->data->dib);
    ASSERT_NE(old_memory, 0u);
    EXPECT_EQ(GlobalLockCount(old_memory), 1u);
    EXPECT_EQ(read_bytes(*picture, {'G', 'I', 'F', '9'}), 0);
    EXPECT_EQ(GlobalSize(old_memory), 0u);  // freed
    EXPECT_EQ(picture->data->dib, nullptr);
    EXPECT_EQ(picture->data->palette, nullptr);
    EXPECT_EQ(picture->data->bitmap, nullptr);
    EXPECT_EQ(picture->data->ref_count, 1);
}

}  // namespace
