/*
 * Draws single charges with ladunek::Draw on a small in-memory canvas and reads the pixels back to
 * check the disc, its sign and the digit beside it. The fixture fills the canvas with a colour the
 * symbol does not use, so a pixel still holding it was left untouched. The digit's font comes from
 * the global LargeFont, which two tests set and put back to null before they delete the font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "field/ladunek.h"

namespace {

// Differs from the red, blue, white and black of the symbol, so it can mean "not drawn on" in the
// checks below.
constexpr COLORREF SENTINEL = RGB(0x12, 0x34, 0x56);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr int CX = 20, CY = 24;  // where the charge sits on the small canvas

// Each test gets a fresh context and bitmap. The pixels are read straight from the bitmap while it
// is selected into the context.
class ChargeSymbol : public testing::Test {
protected:
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(nullptr, 64, 48);
        old_bitmap = SelectObject(dc, bitmap);
        for (COLORREF& p : bitmap->bits) p = SENTINEL;
    }
    void TearDown() override {
        // The bitmap is taken out of the context first, since GDI does not delete a bitmap that is
        // still selected.
        SelectObject(dc, old_bitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The centre is the same for each charge, so two drawings differ only through q and the state
    // of the context.
    void DrawCharge(int q) {
        ladunek c;
        c.Set(CX, CY, q);
        c.Draw(dc);
    }
    // Coordinates are not checked against the 64 by 48 canvas; callers have to stay inside it.
    COLORREF At(int x, int y) const { return bitmap->row(y)[x]; }
    // Rows of the square around the centre: 'R' red, 'B' blue, 'W' white, '?' anything else.
    std::string Map(int half) const {
        // A half of 4 gives nine rows of nine letters, from (16, 20) to (24, 28), each row ended
        // by a newline.
        std::string out;
        for (int y = CY - half; y <= CY + half; ++y) {
            for (int x = CX - half; x <= CX + half; ++x) {
                const COLORREF p = At(x, y);
                out += p == RED ? 'R' : p == BLUE ? 'B' : p == WHITE ? 'W' : '?';
            }
            out += '\n';
        }
        return out;
    }
    // Pixels of the given colour where the digit goes, right of the disc.
    int DigitPixels(COLORREF colour) const {
        // Counting starts at column 31, past the disc's last column, 27, so the disc's own red or
        // blue is not taken for a digit.
        int n = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = CX + 11; x < 64; ++x) n += At(x, y) == colour;
        return n;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HBITMAP old_bitmap = nullptr;
};

TEST_F(ChargeSymbol, PositiveIsARedDiscWithAWhitePlus) {
    DrawCharge(3);
    // The arms are seven pixels long and three thick, centred on the charge. The black outline
    // lies outside this nine-pixel square.
    const std::string want = "RRRRRRRRR\n"
                             "RRRWWWRRR\n"
                             "RRRWWWRRR\n"
                             "RWWWWWWWR\n"
                             "RWWWWWWWR\n"
                             "RWWWWWWWR\n"
                             "RRRWWWRRR\n"
                             "RRRWWWRRR\n"
                             "RRRRRRRRR\n";
    const std::string have = Map(4);
    EXPECT_EQ(have, want) << "have\n" << have << "want\n" << want;
    EXPECT_GT(DigitPixels(RED), 0);
}

TEST_F(ChargeSymbol, NegativeAndZeroAreBlueDiscsWithAWhiteMinus) {
    const std::string want = "BBBBBBBBB\n"
                             "BBBBBBBBB\n"
                             "BBBBBBBBB\n"
                             "BWWWWWWWB\n"
                             "BWWWWWWWB\n"
                             "BWWWWWWWB\n"
                             "BBBBBBBBB\n"
                             "BBBBBBBBB\n"
                             "BBBBBBBBB\n";
    // Zero takes the same symbol as a negative charge. The canvas is filled again for each q, or
    // the second drawing could pass on pixels left by the first.
    for (int q : {-3, 0}) {
        for (COLORREF& p : bitmap->bits) p = SENTINEL;
        DrawCharge(q);
        const std::string have = Map(4);
        EXPECT_EQ(have, want) << "q " << q << " have\n" << have << "want\n" << want;
    }
}

TEST_F(ChargeSymbol, StaysInsideItsBoxAndTheDigitCell) {
    DrawCharge(-5);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The disc's box spans columns 13 to 27 and the digit starts at column 31, so columns
            // 28 to 30 must stay untouched. The digit's cell is left open to the right and below
            // here; the next test bounds it exactly.
            const bool in_disc_box = x >= CX - 7 && x <= CX + 7 && y >= CY - 7 && y <= CY + 7;
            const bool in_digit_cell = x >= CX + 11 && y >= CY - 10;
            if (!in_disc_box && !in_digit_cell) {
                EXPECT_EQ(At(x, y), SENTINEL) << x << "," << y;
            }
        }
    }
    // The disc reaches the edges of its 15-pixel box.
    EXPECT_NE(At(CX - 7, CY), SENTINEL);
    EXPECT_NE(At(CX + 7, CY), SENTINEL);
    EXPECT_NE(At(CX, CY - 7), SENTINEL);
    EXPECT_NE(At(CX, CY + 7), SENTINEL);
    EXPECT_GT(DigitPixels(BLUE), 0);
}

// The whole symbol: the disc outlined by the canvas's default black pen, then the digit's cell
// in the large font, opaque white, one advance wide and 21 rows high at (x + 11, y - 10), its
// glyph standing on the baseline 17 rows down.
TEST_F(ChargeSymbol, DiscOutlineAndTheDigitCell) {
    HFONT large = CreateFont(21, 0, 0, 0, 700, 0, 0, 0, 1, 5, 0, 2, 0x12, "Times New Roman");
    ASSERT_NE(large, nullptr);
    LargeFont = large;
    // The advance is measured in the context the charge is drawn on, with the large font selected;
    // the low word of the extent is the width. The former font goes back before the drawing.
    HFONT old = SelectObject(dc, large);
    const int advance = LOWORD(GetTextExtent(dc, "3", 1));
    SelectObject(dc, old);
    DrawCharge(3);
    // Cleared before the font is deleted, so that no later drawing uses a dead handle.
    LargeFont = nullptr;
    DeleteObject(large);

    std::string disc;
    for (int y = CY - 7; y <= CY + 7; ++y) {
        for (int x = CX - 7; x <= CX + 7; ++x) {
            const COLORREF p = At(x, y);
            // Zero is black, the outline. A dot is an untouched pixel, so the expected corners
            // show that the box around the disc is not filled.
            disc += p == 0 ? '#' : p == RED ? 'R' : p == WHITE ? 'W' : p == SENTINEL ? '.' : '?';
        }
        disc += '\n';
    }
    const std::string want = ".....#####.....\n"
                             "...##RRRRR##...\n"
                             "..#RRRRRRRRR#..\n"
                             ".#RRRRRRRRRRR#.\n"
                             ".#RRRRWWWRRRR#.\n"
                             "#RRRRRWWWRRRRR#\n"
                             "#RRRWWWWWWWRRR#\n"
                             "#RRRWWWWWWWRRR#\n"
                             "#RRRWWWWWWWRRR#\n"
                             "#RRRRRWWWRRRRR#\n"
                             ".#RRRRWWWRRRR#.\n"
                             ".#RRRRRRRRRRR#.\n"
                             "..#RRRRRRRRR#..\n"
                             "...##RRRRR##...\n"
                             ".....#####.....\n";
    EXPECT_EQ(disc, want) << "have\n" << disc << "want\n" << want;

    int ink_bottom = -1;
    for (int y = 0; y < 48; ++y) {
        // The scan starts at column 28, right after the disc, so the gap before the cell is
        // checked too.
        for (int x = CX + 8; x < 64; ++x) {
            const bool in_cell =
                x >= CX + 11 && x < CX + 11 + advance && y >= CY - 10 && y < CY - 10 + 21;
            const COLORREF p = At(x, y);
            if (!in_cell) {
                EXPECT_EQ(p, SENTINEL) << x << "," << y;
                continue;
            }
            // Only pure white or pure red may appear, so a glyph with smoothed edges would fail.
            EXPECT_TRUE(p == WHITE || p == RED) << x << "," << y;
            if (p == RED) ink_bottom = std::max(ink_bottom, y);
        }
    }
    // The cell's top row is 14, and 17 rows down to the baseline make row 30 the last one with
    // ink.
    EXPECT_EQ(ink_bottom, CY - 10 + 16);
    EXPECT_EQ(dc->text_color, 0u);
}

TEST_F(ChargeSymbol, DigitOnlyForOneToFiveElementaryCharges) {
    struct Case {
        int q;
        COLORREF colour;
        bool digit;
    };
    // The cases stand on both sides of the limits: 1 and 5 get a digit, 0 and 6 do not, and the
    // sign only picks the colour.
    for (const Case& c :
         {Case{1, RED, true}, Case{5, RED, true}, Case{-1, BLUE, true}, Case{0, BLUE, false},
          Case{6, RED, false}, Case{-7, BLUE, false}, Case{32767, RED, false}}) {
        for (COLORREF& p : bitmap->bits) p = SENTINEL;
        DrawCharge(c.q);
        EXPECT_EQ(DigitPixels(c.colour) > 0, c.digit) << "q " << c.q;
        if (!c.digit) {
            // Without a digit its white cell must not be painted either.
            EXPECT_EQ(DigitPixels(WHITE), 0) << "q " << c.q;
        }
    }
}

TEST_F(ChargeSymbol, PutsTheContextBackAsItWas) {
    HPEN pen = dc->pen;
    HBRUSH brush = dc->brush;
    HFONT font = dc->font;
    // The text colour is the exception to putting things back: it starts as something other than
    // black here and is expected to be black after the drawing.
    SetTextColor(dc, RGB(1, 2, 3));

    HFONT large = CreateFont(21, 0, 0, 0, 700, 0, 0, 0, 1, 5, 0, 2, 0x12, "Times New Roman");
    ASSERT_NE(large, nullptr);
    // The digit has to appear with no large font as well as with one. The cast gives both list
    // entries the same type, which the loop's braced list needs.
    for (HFONT with : {static_cast<HFONT>(nullptr), large}) {
        LargeFont = with;
        DrawCharge(2);
        EXPECT_EQ(dc->pen, pen);
        EXPECT_EQ(dc->brush, brush);
        EXPECT_EQ(dc->font, font);
        EXPECT_EQ(dc->text_color, 0u);
        EXPECT_GT(DigitPixels(RED), 0);
    }
    LargeFont = nullptr;
    EXPECT_TRUE(DeleteObject(large));  // not left selected anywhere
}

}  // namespace
