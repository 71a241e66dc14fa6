/*
 * Writes short strings and inspects the pixels, since glyph shapes depend on the face in use. The
 * extent call supplies the cell, and the checks then ask that ink and background stay inside it.
 * One helper measures the digit's ink both with and without font lookup, so the exact metrics and
 * the looser fallback limits share the same cell checks.
 */
#include <cstring>

#include "support/canvas.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);

// A positive height asks for the height of the whole cell, not of the em, hence the 21 rows
// expected below.
HFONT LargeFontLike() {
    return CreateFont(21, 0, 0, 0, 700, 0, 0, 0, 1, 5, 0, 2, 0x12, "Times New Roman");
}

// Bounds are offsets from the cell's corner, both ends included. The starting values are inverted,
// so the first red pixel sets all four, and a cell without ink gives a negative height.
struct Ink {
    int advance = 0;
    int count = 0;
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};

// Writes "3" at (x, y) in red on the default opaque white background and checks the cell:
// red glyph pixels only inside it, white around them, nothing outside touched.
Ink DigitThree(bool lookup) {
    // Lookup is off only while the font is created; it is back on before any check, so later tests
    // are not affected.
    GdiEnableFontLookup(lookup);
    HFONT font = LargeFontLike();
    GdiEnableFontLookup(true);
    EXPECT_NE(font, nullptr);
    Canvas canvas(40, 34);
    HDC dc = canvas.dc();
    HFONT old = SelectObject(dc, font);
    SetTextColor(dc, kRed);
    const int x = 6, y = 5;
    const DWORD extent = GetTextExtent(dc, "3", 1);
    const int width = LOWORD(extent), height = HIWORD(extent);
    EXPECT_EQ(height, 21);
    EXPECT_GT(width, 4);
    EXPECT_TRUE(TextOut(dc, x, y, "3", 1));
    Ink ink;
    ink.advance = width;
    for (int r = 0; r < 34; ++r) {
        for (int c = 0; c < 40; ++c) {
            const COLORREF p = canvas.at(c, r);
            const bool in_cell = c >= x && c < x + width && r >= y && r < y + height;
            if (!in_cell) {
                EXPECT_EQ(p, kSentinel) << "outside the cell at " << c << "," << r;
                continue;
            }
            // Just two colours are accepted, so blended edge pixels would fail.
            EXPECT_TRUE(p == kRed || p == kWhite) << "at " << c << "," << r;
            if (p == kRed) {
                ++ink.count;
                ink.top = std::min(ink.top, r - y);
                ink.bottom = std::max(ink.bottom, r - y);
                ink.left = std::min(ink.left, c - x);
                ink.right = std::max(ink.right, c - x);
            }
        }
    }
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(font));
    return ink;
}

TEST(TextOut, DigitInTheLargeFontFillsATwentyOneRowCell) {
    const Ink ink = DigitThree(true);
    // The bold serif face at 19 pixels per em (ascent 17 + descent 4 make the 21 rows): its
    // "3" is 8 x 13 pixels with an advance of 10, standing on the baseline at row 17.
    EXPECT_EQ(ink.advance, 10);
    EXPECT_EQ(ink.bottom - ink.top + 1, 13);
    EXPECT_EQ(ink.right - ink.left + 1, 8);
    // The last row above the baseline; with 13 rows of ink the top is row 4.
    EXPECT_EQ(ink.bottom, 16);
    EXPECT_GT(ink.count, 40);
}

TEST(TextOut, WithoutAnyFaceTheDigitStillAppears) {
    const Ink ink = DigitThree(false);
    EXPECT_GT(ink.count, 20);
    EXPECT_GE(ink.bottom - ink.top + 1, 7);
}

TEST(TextOut, TransparentBackgroundAndClip) {
    Canvas canvas(30, 20);
    HDC dc = canvas.dc();
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 2, 2, "88", 2);
    int black = 0;
    for (COLORREF p : canvas.bitmap()->bits) {
        EXPECT_TRUE(p == 0 || p == kSentinel);
        black += p == 0;
    }
    EXPECT_GT(black, 10);

    Canvas clipped(30, 20);
    IntersectClipRect(clipped.dc(), 0, 0, 30, 8);
    TextOut(clipped.dc(), 2, 2, "88", 2);
    for (int y = 8; y < 20; ++y)
        for (int x = 0; x < 30; ++x) EXPECT_EQ(clipped.at(x, y), kSentinel);
    EXPECT_EQ(clipped.at(2, 2), kWhite);  // the default opaque background
}

TEST(TextOut, Utf8TextAndNoText) {
    Canvas canvas(60, 20);
    HDC dc = canvas.dc();
    // Lengths count bytes, not letters: the first letter takes two in UTF-8, so strlen gives 8 for
    // 7 letters.
    const char* word = "Ładunek";
    const DWORD extent = GetTextExtent(dc, word, static_cast<int>(std::strlen(word)));
    EXPECT_GT(LOWORD(extent), 0);
    EXPECT_EQ(GetTextExtent(dc, "", 0), 0u);
    // The count decides, not the terminator: zero succeeds and draws nothing, a negative count is
    // refused.
    EXPECT_TRUE(TextOut(dc, 0, 0, word, 0));
    EXPECT_FALSE(TextOut(dc, 0, 0, word, -1));
    EXPECT_EQ(canvas.at(0, 0), kSentinel);
    // A broken sequence still draws something and stays inside the cell.
    const DWORD broken = GetTextExtent(dc, "\xC5", 1);
    // 0xC5 opens a two-byte sequence, and its second byte is absent.
    ASSERT_GT(LOWORD(broken), 0);
    EXPECT_TRUE(TextOut(dc, 0, 0, "\xC5", 1));
    EXPECT_NE(canvas.at(0, 0), kSentinel);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            if (x >= LOWORD(broken) || y >= HIWORD(broken)) {
                EXPECT_EQ(canvas.at(x, y), kSentinel) << "outside the cell at " << x << "," << y;
            }
}

}  // namespace
