/*
 * Builds device-independent bitmaps in memory, as header, colour table and pixel rows, and checks
 * what CreateDIBitmap makes of them at each depth it is given here. Convert turns the result into
 * rows of letters from the top down, or into the single row "null" when no bitmap came back.
 */
#include "support/canvas.h"
#include "support/packed_dib.h"

namespace {

// The caller states how many table entries the data holds, because the rows start right after
// them: two entries put the first row at byte 40 + 4 * 2 = 48.
std::vector<std::string> Convert(const std::vector<std::uint8_t>& dib, std::size_t table_entries,
                                 const std::map<COLORREF, char>& legend) {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    HBITMAP b = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT,
                               dib.data() + 40 + 4 * table_entries, info, DIB_RGB_COLORS);
    if (!b) return {"null"};
    std::vector<std::string> rows;
    for (int y = 0; y < b->height; ++y) {
        std::string r;
        for (int x = 0; x < b->width; ++x) {
            auto it = legend.find(b->row(y)[x]);
            // A colour outside the legend becomes a question mark, so a wrong colour fails the
            // comparison and is not hidden.
            r += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(r);
    }
    EXPECT_TRUE(DeleteObject(b));
    return rows;
}

constexpr COLORREF kRed = RGB(200, 10, 20), kBlue = RGB(5, 6, 230), kGreen = RGB(0, 128, 0);
const std::map<COLORREF, char> kColors{{kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}, {0, 'k'}};

TEST(CreateDIBitmap, OneBitRowsBottomFirstPaddedToFourBytes) {
    // 10 x 2: each row is 2 bytes of bits and 2 of padding; the bottom row comes first.
    const auto dib = PackedDib(10, 2, 1, 0, {kRed, kBlue},
                               {0b10000000, 0b01000000, 0xFF, 0xFF,    // bottom row
                                0b01010101, 0b11000000, 0xFF, 0xFF});  // top row
    // A 0 bit is red and a 1 bit blue. The last bytes 01010101 11 give the top row rbrbrbrb bb.
    // The padding is all ones, so reading it as pixels would add blue.
    ExpectMap(Convert(dib, 2, kColors), {"rbrbrbrbbb", "brrrrrrrrb"});
}

TEST(CreateDIBitmap, FourBitTableOfSixteen) {
    std::vector<COLORREF> table(16, kGreen);
    table[1] = kRed;
    table[15] = kBlue;
    // 3 x 2: high nibble first, rows of 2 bytes padded to 4.
    const auto dib = PackedDib(3, 2, 4, 0, table, {0x1F, 0x10, 0, 0, 0xF2, 0xF0, 0, 0});
    ExpectMap(Convert(dib, 16, kColors), {"bgb", "rbr"});
}

TEST(CreateDIBitmap, EightBitWithFewColoursAndIndicesBeyondThem) {
    // biClrUsed 3: the rows start after three entries; index 7 lies past the table.
    const auto dib = PackedDib(3, 1, 8, 3, {kRed, kGreen, kBlue}, {2, 7, 1, 0});
    ExpectMap(Convert(dib, 3, kColors), {"bkg"});
}

TEST(CreateDIBitmap, TwentyFourBitTopDown) {
    // The negative height puts the top row first. Each pixel is stored blue, green, red, and the
    // six bytes of a row are padded to eight.
    auto dib = PackedDib(2, -2, 24, 0, {},
                         {230, 6, 5, 20, 10, 200, 0, 0,    // top: blue, red, padding
                          20, 10, 200, 0, 128, 0, 0, 0});  // bottom: red, green
    ExpectMap(Convert(dib, 0, kColors), {"br", "rg"});
}

TEST(CreateDIBitmap, RefusesWhatItCannotTake) {
    const std::vector<std::uint8_t> rows(64, 0);
    EXPECT_EQ(Convert(PackedDib(2, 2, 16, 0, {}, rows), 0, kColors),
              std::vector<std::string>{"null"});
    EXPECT_EQ(Convert(PackedDib(0, 2, 8, 0, {}, rows), 0, kColors),
              std::vector<std::string>{"null"});
    EXPECT_EQ(Convert(PackedDib(2, 0, 8, 0, {}, rows), 0, kColors),
              std::vector<std::string>{"null"});
    // 2 to the power of 27 pixels, with only 64 bytes of rows behind them: the refusal has to come
    // before the rows are read.
    EXPECT_EQ(Convert(PackedDib(1 << 14, 1 << 13, 8, 0, {}, rows), 0, kColors),
              std::vector<std::string>{"null"});
    // Without CBM_INIT the bits are not read and the bitmap is black.
    const auto dib = PackedDib(2, 1, 8, 1, {kRed}, {0, 0, 0, 0});
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    // The rows would start at 44, after one table entry. Index 0 is red there, so black pixels
    // prove that neither bits nor table were used.
    HBITMAP b = CreateDIBitmap(nullptr, &info->bmiHeader, 0, dib.data() + 44, info, DIB_RGB_COLORS);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bits, (std::vector<COLORREF>{0, 0}));
    DeleteObject(b);
}

}  // namespace
