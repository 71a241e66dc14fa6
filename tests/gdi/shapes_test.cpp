/*
 * Draws rectangles, ellipses, lines, pixels and text on small canvases and compares the result
 * with character maps or saved pixels. Each picture follows from three things set on the context
 * first: the selected pen and brush, the mix mode and the clip. Boxes and clips are half-open, so
 * the right column and bottom row are left out. The randomized test relies on NOT-XOR undoing
 * itself, which needs the same figure, colours and clip in both passes.
 */
#include <random>

#include "support/canvas.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
const std::map<COLORREF, char> kLegend{{0, '#'}, {kRed, 'R'}, {RGB(255, 255, 255), 'W'}};

// Holds a red brush selected for the length of a scope. The field order matters: old is
// initialized from brush, so brush has to be declared first. Declare it after the canvas whose
// context it uses, so that it is destroyed before the canvas.
struct RedBrush {
    explicit RedBrush(HDC dc)
        : dc(dc), brush(CreateSolidBrush(kRed)), old(SelectObject(dc, brush)) {}
    ~RedBrush() {
        // The old brush goes back first, because an object that is still selected cannot be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    HDC dc;
    HBRUSH brush;
    HBRUSH old;
};

TEST(Rectangle, OutlinesWithThePenAndFillsWithTheBrush) {
    Canvas canvas(8, 6);
    RedBrush red(canvas.dc());
    // Sorted, the box is columns 1 to 6 and rows 1 to 4, which leaves columns 2 to 5 of rows 2 and
    // 3 for the brush.
    Rectangle(canvas.dc(), 7, 5, 1, 1);  // corners given swapped
    ExpectMap(canvas.map(kLegend),
              {"........", ".######.", ".#RRRR#.", ".#RRRR#.", ".######.", "........"});
}

TEST(Rectangle, ThinEmptyHollowAndPenless) {
    Canvas canvas(8, 5);
    HDC dc = canvas.dc();
    {
        // The inner scope puts the default brush back before the hollow one is selected below; the
        // two selections must nest.
        RedBrush red(dc);
        Rectangle(dc, 1, 1, 2, 4);  // one column wide: all outline
        Rectangle(dc, 3, 1, 3, 4);  // no width: nothing
        HPEN old = SelectObject(dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
        Rectangle(dc, 6, 1, 8, 3);  // no pen: the brush covers the whole box
        SelectObject(dc, old);
    }
    HBRUSH old = SelectObject(dc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    // Columns 3 to 5, rows 1 to 4: the two inner pixels of column 4 keep the background.
    Rectangle(dc, 3, 1, 6, 5);
    SelectObject(dc, old);
    ExpectMap(canvas.map(kLegend), {"........", ".#.###RR", ".#.#.#RR", ".#.#.#..", "...###.."});
}

TEST(Rectangle, DefaultsAreABlackPenAndAWhiteBrush) {
    Canvas canvas(4, 4);
    Rectangle(canvas.dc(), 0, 0, 4, 4);
    ExpectMap(canvas.map(kLegend), {"####", "#WW#", "#WW#", "####"});
}

TEST(Ellipse, FifteenPixelDiscIsRoundAndSymmetric) {
    Canvas canvas(17, 17);
    RedBrush red(canvas.dc());
    Ellipse(canvas.dc(), 1, 1, 16, 16);
    ExpectMap(canvas.map(kLegend), {
                                       ".................",
                                       "......#####......",
                                       "....##RRRRR##....",
                                       "...#RRRRRRRRR#...",
                                       "..#RRRRRRRRRRR#..",
                                       "..#RRRRRRRRRRR#..",
                                       ".#RRRRRRRRRRRRR#.",
                                       ".#RRRRRRRRRRRRR#.",
                                       ".#RRRRRRRRRRRRR#.",
                                       ".#RRRRRRRRRRRRR#.",
                                       ".#RRRRRRRRRRRRR#.",
                                       "..#RRRRRRRRRRR#..",
                                       "..#RRRRRRRRRRR#..",
                                       "...#RRRRRRRRR#...",
                                       "....##RRRRR##....",
                                       "......#####......",
                                       ".................",
                                   });
}

TEST(Ellipse, WideBoxAndClippedAtTheBitmapEdge) {
    Canvas canvas(10, 7);
    RedBrush red(canvas.dc());
    Ellipse(canvas.dc(), 1, 1, 9, 6);
    ExpectMap(canvas.map(kLegend), {"..........", "...####...", ".##RRRR##.", ".#RRRRRR#.",
                                    ".##RRRR##.", "...####...", ".........."});
    // The same disc half off the left and top edges keeps its lower right quarter.
    Canvas cut(9, 9);
    RedBrush red2(cut.dc());
    // The box spans -7 to 7 both ways, so its centre is pixel (0, 0). The map's first row is
    // therefore the right half of the disc's middle row, seven red pixels and the outline at
    // column 7.
    Ellipse(cut.dc(), -7, -7, 8, 8);
    ExpectMap(cut.map(kLegend), {"RRRRRRR#.", "RRRRRRR#.", "RRRRRRR#.", "RRRRRR#..", "RRRRRR#..",
                                 "RRRRR#...", "RRR##....", "###......", "........."});
}

// Lines, rectangles and ellipses, hollow or filled, drawn twice with NOT-XOR and the same clip
// give back every pixel, whatever the colours below, of the pen and of the brush.
TEST(NotXor, EveryFigureDrawnTwiceRestoresThePicture) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-30, 70);
    int changed_some = 0;
    for (int trial = 0; trial < 200; ++trial) {
        Canvas canvas(40, 30);
        for (auto& p : canvas.bitmap()->bits) p = static_cast<COLORREF>(rng()) & 0xFFFFFF;
        const std::vector<COLORREF> before = canvas.bitmap()->bits;
        HDC dc = canvas.dc();
        // The remainder that picks the figure also picks the clip: polylines have the whole
        // bitmap, rectangles and ellipses a random box.
        if (trial % 3 != 0)
            IntersectClipRect(dc, coord(rng) / 2, coord(rng) / 2, coord(rng), coord(rng));
        HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(rng()));
        HPEN old_pen = SelectObject(dc, pen);
        // Every other rectangle and ellipse is filled.
        HBRUSH brush = (trial / 3) % 2 ? CreateSolidBrush(static_cast<COLORREF>(rng()))
                                       : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        HBRUSH old_brush = SelectObject(dc, brush);
        const int old_mix = SetROP2(dc, R2_NOTXORPEN);
        EXPECT_EQ(old_mix, R2_COPYPEN);
        int pts[8];
        for (int& v : pts) v = coord(rng);
        // Everything random is drawn before this point, so both calls repeat the same strokes. One
        // stroke turns d into ~(p ^ d) and a second gives d back. Where the polyline crosses
        // itself, each pass hits the pixel equally often, so the total stays even.
        auto figure = [&] {
            switch (trial % 3) {
                case 0:  // an arrow-like polyline: shaft and both halves of the head
                    MoveTo(dc, pts[0], pts[1]);
                    LineTo(dc, pts[2], pts[3]);
                    LineTo(dc, pts[4], pts[5]);
                    MoveTo(dc, pts[2], pts[3]);
                    LineTo(dc, pts[6], pts[7]);
                    break;
                case 1: Rectangle(dc, pts[0], pts[1], pts[2], pts[3]); break;
                default: Ellipse(dc, pts[0], pts[1], pts[2], pts[3]); break;
            }
        };
        figure();
        changed_some += canvas.bitmap()->bits != before;
        figure();
        ASSERT_EQ(canvas.bitmap()->bits, before) << "trial " << trial;
        EXPECT_EQ(SetROP2(dc, old_mix), R2_NOTXORPEN);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        DeleteObject(pen);
        // In the hollow trials this is the stock brush, whose deletion is refused, so one cleanup
        // serves both cases.
        DeleteObject(brush);
    }
    // A figure or clip may miss the bitmap, so not every trial has to change it; without this
    // check a test that drew nothing would pass.
    EXPECT_GT(changed_some, 60);  // the figures did draw the first time
}

TEST(NotXor, IsTheComplementOfScreenXorPen) {
    Canvas canvas(2, 1, RGB(0x0F, 0xF0, 0x55));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0x00, 0x50));
    HPEN old = SelectObject(canvas.dc(), pen);
    SetROP2(canvas.dc(), R2_NOTXORPEN);
    MoveTo(canvas.dc(), 0, 0);
    LineTo(canvas.dc(), 1, 0);
    // Byte by byte: ~(0xFF ^ 0x0F) = 0x0F, ~(0x00 ^ 0xF0) = 0x0F and ~(0x50 ^ 0x55) = 0xFA.
    EXPECT_EQ(canvas.at(0, 0), RGB(0x0F, 0x0F, 0xFA));
    EXPECT_EQ(canvas.at(1, 0), RGB(0x0F, 0xF0, 0x55));
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
}

// With pen bytes 0xCC and screen bytes 0xAA, mix m gives the byte 0x11 * (m - 1): the mixes
// are numbered by their truth tables.
TEST(Mix, AllSixteenModes) {
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        Canvas canvas(1, 1, RGB(0xAA, 0xAA, 0xAA));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xCC, 0xCC, 0xCC));
        HPEN old = SelectObject(canvas.dc(), pen);
        SetROP2(canvas.dc(), mode);
        MoveTo(canvas.dc(), 0, 0);
        LineTo(canvas.dc(), 1, 0);
        // R2_NOTXORPEN is 10, so 0x11 * 9 = 0x99, which is ~(0xCC ^ 0xAA); R2_COPYPEN is 13 and
        // gives 0xCC, the pen itself.
        const int byte = 0x11 * (mode - 1);
        EXPECT_EQ(canvas.at(0, 0), RGB(byte, byte, byte)) << "mode " << mode;
        SelectObject(canvas.dc(), old);
        DeleteObject(pen);
    }
}

// The brush of a rectangle or an ellipse goes through the mix like the pen; SetPixel and the
// text background write their colour as it is.
TEST(Mix, AppliesToFillsButNotToSetPixelOrText) {
    const COLORREF grey = RGB(0xAA, 0xAA, 0xAA), mixed = RGB(0xAA, 0x55, 0x55);  // ~(red ^ grey)
    const std::map<COLORREF, char> legend{
        {kRed, 'R'}, {grey, '-'}, {mixed, 'm'}, {RGB(255, 255, 255), 'W'}, {0, '#'}};
    Canvas canvas(6, 3, grey);
    HDC dc = canvas.dc();
    SetROP2(dc, R2_NOTXORPEN);
    {
        RedBrush red(dc);
        HPEN old = SelectObject(dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
        Rectangle(dc, 0, 0, 3, 2);
        Ellipse(dc, 3, 0, 6, 1);
        SelectObject(dc, old);
    }
    EXPECT_EQ(SetPixel(dc, 1, 2, kRed), kRed);
    SetTextColor(dc, kRed);
    // Cuts the text down to four pixels at the corner of its cell, where the map expects
    // background and no red ink.
    IntersectClipRect(dc, 4, 1, 6, 3);
    TextOut(dc, 4, 1, "8", 1);  // its background: white, not mixed
    ExpectMap(canvas.map(legend), {"mmmmmm", "mmm-WW", "-R--WW"});
}

TEST(Clipping, ClipRectangleExcludesRightAndBottom) {
    Canvas canvas(8, 6);
    HDC dc = canvas.dc();
    EXPECT_EQ(IntersectClipRect(dc, 2, 1, 6, 4), SIMPLEREGION);
    RedBrush red(dc);
    Rectangle(dc, 0, 0, 8, 6);
    // The line runs along x + y = 5, so the clip lets through (4, 1), (3, 2) and (2, 3). The
    // rectangle's black outline falls wholly outside the clip.
    MoveTo(dc, 0, 5);
    LineTo(dc, 8, -3);
    EXPECT_EQ(SetPixel(dc, 6, 2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 6, 2), 0xFFFFFFFFu);
    ExpectMap(canvas.map(kLegend),
              {"........", "..RR#R..", "..R#RR..", "..#RRR..", "........", "........"});
    EXPECT_EQ(IntersectClipRect(dc, 10, 10, 12, 12), NULLREGION);
    SetPixel(dc, 4, 2, 0);
    EXPECT_EQ(canvas.at(4, 2), kRed);  // an empty clip lets nothing through
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    SetPixel(dc, 7, 5, 0);
    EXPECT_EQ(canvas.at(7, 5), 0u);
}

TEST(Clipping, RegionOfTwoRectanglesStrokesOverlapOnce) {
    Canvas canvas(6, 3, RGB(0xAA, 0xAA, 0xAA));
    HDC dc = canvas.dc();
    HRGN region = CreateRectRgn(0, 0, 4, 3);
    // The rectangles share (2, 1) and (3, 1). Inverting a pixel once per rectangle would restore
    // those two, so the overlap would show up as a gap in the stroke.
    region->rects.push_back(RECT{2, 1, 6, 2});
    EXPECT_EQ(SelectClipRgn(dc, region), COMPLEXREGION);
    // The clip has to keep working after the region handle is gone, as the strokes below depend on
    // it.
    DeleteObject(region);
    SetROP2(dc, R2_NOT);
    MoveTo(dc, 0, 1);
    LineTo(dc, 6, 1);
    MoveTo(dc, 5, 0);
    LineTo(dc, 5, 3);
    // Only the pixels inside one of the rectangles change, each once per stroke: the two
    // strokes cross at (5, 1), which comes back.
    ExpectMap(canvas.map({{RGB(0x55, 0x55, 0x55), 'n'}, {RGB(0xAA, 0xAA, 0xAA), '-'}}),
              {"------", "nnnnn-", "------"});
}

TEST(Clipping, BitmapEdgesAndTouchedBox) {
    Canvas canvas(5, 4);
    HDC dc = canvas.dc();
    EXPECT_EQ(SetPixel(dc, 5, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SetPixel(dc, 0, -1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(dc, -1, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(dc->any_touched);
    Rectangle(dc, -3, 2, 3, 10);
    MoveTo(dc, 4, -5);
    LineTo(dc, 4, 1);
    ExpectMap(canvas.map(kLegend), {"....#", ".....", "###..", "WW#.."});
    ASSERT_TRUE(dc->any_touched);
    // The touched box joins both figures after cutting to the bitmap: the rectangle leaves columns
    // 0 to 2 of rows 2 and 3, the line only (4, 0). Right and bottom are exclusive, hence 5 and 4.
    EXPECT_EQ(dc->touched.left, 0);
    EXPECT_EQ(dc->touched.top, 0);
    EXPECT_EQ(dc->touched.right, 5);
    EXPECT_EQ(dc->touched.bottom, 4);
}

}  // namespace
