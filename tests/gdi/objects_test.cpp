/*
 * Pins down the state a fresh context starts with and the handover of pens, brushes, bitmaps and
 * palettes between a test and a context. A select call returns what was selected before, and the
 * tests keep that handle to put it back later. Deleting the test's own object succeeds only after
 * that, so the order is create, select, use, restore, delete. A bitmap can also be freed by
 * deleting the context that holds it.
 */
#include "support/canvas.h"

namespace {

TEST(Context, FreshDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->pen->style, PS_SOLID);
    EXPECT_EQ(dc->pen->width, 1);
    EXPECT_EQ(dc->pen->color, 0u);
    EXPECT_EQ(dc->brush->color, RGB(255, 255, 255));
    EXPECT_FALSE(dc->brush->hollow);
    EXPECT_EQ(dc->text_color, 0u);
    EXPECT_EQ(dc->bk_color, RGB(255, 255, 255));
    EXPECT_EQ(dc->bk_mode, OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(dc->font, GetStockObject(SYSTEM_FONT));
    ASSERT_NE(dc->font->face, nullptr);
    // A 1 x 1 black bitmap to begin with.
    ASSERT_NE(dc->surface, nullptr);
    EXPECT_EQ(dc->surface->width, 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Objects, SelectReturnsThePreviousAndSelectedObjectsStay) {
    Canvas canvas(2, 1);
    HDC dc = canvas.dc();
    HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFFFF);
    EXPECT_EQ(pen->color, RGB(255, 255, 255));  // all 32 bits set draws white
    HPEN old = SelectObject(dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));  // still selected
    MoveTo(dc, 0, 0);
    LineTo(dc, 1, 0);
    EXPECT_EQ(canvas.at(0, 0), RGB(255, 255, 255));
    // Putting the old pen back ends the selection, so the same delete that failed above now
    // succeeds.
    EXPECT_EQ(SelectObject(dc, old), pen);
    EXPECT_TRUE(DeleteObject(pen));

    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HBRUSH old_brush = SelectObject(dc, brush);
    EXPECT_EQ(old_brush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, old_brush), brush);
    EXPECT_TRUE(DeleteObject(brush));

    // NULL_BRUSH is not selected here, so the refusal comes from its being a stock object.
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_FALSE(DeleteObject(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH))->color, RGB(192, 192, 192));
}

TEST(Objects, BitmapsGoIntoOneMemoryContextAtATime) {
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(first, 3, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bits, std::vector<COLORREF>(6, 0));
    HBITMAP own = SelectObject(first, bitmap);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(first->surface, bitmap);
    // The refusal is a null return, and the bitmap stays with the first context, so deleting it
    // fails as well.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(own));  // the context's own bitmap goes with the context

    BitmapObject surface;
    surface.width = surface.height = 1;
    surface.bits.assign(1, 0);
    // The context draws straight into the local surface, which must outlive it; hence the DeleteDC
    // before the test ends.
    HDC window = CreateSurfaceDC(&surface);
    EXPECT_EQ(SelectObject(window, bitmap), nullptr);  // not a memory context
    SetPixel(window, 0, 0, RGB(9, 9, 9));
    EXPECT_EQ(surface.bits[0], RGB(9, 9, 9));
    EXPECT_TRUE(DeleteDC(window));

    EXPECT_TRUE(DeleteDC(first));  // lets go of the bitmap
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(second));
}

TEST(Objects, PalettesKeepTheirContract) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh context holds the default palette of twenty static colours.
    HPALETTE standard = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 20u);
    // LOGPALETTE declares one trailing entry, so the block is sized by hand: 4 bytes of version
    // and count, then 5 entries of 4 bytes, 24 in all.
    std::vector<std::uint8_t> block(4 + 4 * 5);
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    log->palNumEntries = 5;
    for (int i = 0; i < 5; ++i) log->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(2 * i), 0, 0};
    HPALETTE palette = CreatePalette(log);
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->entries.size(), 5u);
    EXPECT_EQ(palette->entries[4].peGreen, 8);
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), standard);
    EXPECT_EQ(RealizePalette(dc), 5u);
    EXPECT_FALSE(DeleteObject(palette));
    // Realising changes no pixel of a 24-bit surface.
    SetPixel(dc, 0, 0, RGB(7, 7, 7));
    RealizePalette(dc);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(7, 7, 7));
    // Putting the previous palette back lets the picture's palette go while the context lives.
    EXPECT_EQ(SelectPalette(dc, standard, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_FALSE(DeleteObject(standard));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Context, StateSettersReturnThePreviousValue) {
    Canvas canvas(1, 1);
    HDC dc = canvas.dc();
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), 0u);
    EXPECT_EQ(SetTextColor(dc, 0), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, 0), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetROP2(dc, R2_NOTXORPEN), R2_COPYPEN);
    EXPECT_EQ(SetROP2(dc, 99), 0);  // refused
    EXPECT_EQ(GetROP2(dc), R2_NOTXORPEN);
    // The old position comes back packed, x in the low word and y in the high word, each cut to 16
    // bits. The context starts at (0, 0), hence 0; then -1 reads as 0xFFFF and 70000 as 70000 -
    // 65536 = 4464.
    EXPECT_EQ(MoveTo(dc, -1, 70000), 0u);
    EXPECT_EQ(MoveTo(dc, 0, 0), DWORD{0xFFFF} | (DWORD{70000 & 0xFFFF} << 16));
}

}  // namespace
