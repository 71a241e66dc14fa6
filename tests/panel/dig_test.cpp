/*
 * Draws single seven-bar digits of each size class onto small pixel canvases and compares the
 * result with character maps, probe pixels and expected geometry. A digit is set up with init,
 * which fixes its place and measures, and then drawn with draw, which fills the whole cell, shows
 * unlit bars dimly and lights those of the given symbol. The tests go from complete pictures of
 * chosen sizes, through the table of symbols, to measurements that hold for all five sizes. The
 * last two cover bar numbers and size classes outside their ranges.
 */
#include "panel/dig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas.h"

using paneltest::PanelCanvas;

namespace {

// rows() returns the whole canvas, so the wanted strings must also contain the '.' margin around
// the cell, if the canvas has one.
void expect_map(const PanelCanvas& c, const std::vector<std::string>& want) {
    ExpectMap(c.rows(), want);
}

TEST(Dig, SizeOneEightWithPointAtOrigin) {
    // One pixel of margin right and below: nothing may leave the 11 x 15 cell.
    PanelCanvas c(12, 16);
    // Symbol 8 lights all seven bars and a nonzero last argument lights the point. For size 1 the
    // right bars stand at x 6 and the bottom bar at y 12, so the point covers columns 8..9 and
    // rows 12..13.
    dig d;
    d.init(0, 0, 1);
    d.draw(c.dc(), 8, 1);
    expect_map(c, {
                      "bbbbbbbbbbb.",
                      "bbbbbbbbbbb.",
                      "bbb###bbbbb.",
                      "bb#bbb#bbbb.",
                      "bb#bbb#bbbb.",
                      "bb#bbb#bbbb.",
                      "bb#bbb#bbbb.",
                      "bbb###bbbbb.",
                      "bb#bbb#bbbb.",
                      "bb#bbb#bbbb.",
                      "bb#bbb#bbbb.",
                      "bb#bbb#bbbb.",
                      "bbb###bb##b.",
                      "bbbbbbbb##b.",
                      "bbbbbbbbbbb.",
                      "............",
                  });
}

// With two strokes per bar, the second stroke lies on the outer side and is shorter by one pixel
// at both ends: the top bar is columns 4..7 on row 3 and 5..6 on row 2. The middle bar has no
// outer side; its second stroke is on row 8, above the centre row 9.
TEST(Dig, SizeTwoTapersOutwardAndMiddleBarGrowsUp) {
    PanelCanvas c(15, 20);
    dig d;
    d.init(0, 0, 2);
    d.draw(c.dc(), 8, 1);
    expect_map(c, {
                      "bbbbbbbbbbbbbb.", "bbbbbbbbbbbbbb.", "bbbbb##bbbbbbb.", "bbbb####bbbbbb.",
                      "bbb#bbbb#bbbbb.", "bb##bbbb##bbbb.", "bb##bbbb##bbbb.", "bb##bbbb##bbbb.",
                      "bbb#b##b#bbbbb.", "bbbb####bbbbbb.", "bbb#bbbb#bbbbb.", "bb##bbbb##bbbb.",
                      "bb##bbbb##bbbb.", "bb##bbbb##bbbb.", "bbb#bbbb#bbbbb.", "bbbb####bb###b.",
                      "bbbbb##bbb###b.", "bbbbbbbbbb###b.", "bbbbbbbbbbbbbb.", "...............",
                  });
}

// The thick classes: size 5 with the minus lit (five strokes per bar, each shorter by one at
// both ends than the one inside it) and size 3 with a 1 lit (three strokes, the outer two
// shorter). The corners between bars stay open.
TEST(Dig, ThickBarsTaperAtBothEnds) {
    struct Case {
        int size, symbol;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {5,
         -1,
         {
             "bbbbbbbbbbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
             "bbbbbbbbbbbbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
             "bbbbbbbbbggggggggbbbbbbbbbbb", "bbbbbbbbggggggggggbbbbbbbbbb",
             "bbbbbbbggggggggggggbbbbbbbbb", "bbbbbbgbggggggggggbgbbbbbbbb",
             "bbbbbgggbggggggggbgggbbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbgggggbbbbbbbbgggggbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbgggggbbbbbbbbgggggbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbgggggbbbbbbbbgggggbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbgggggbbbbbbbbgggggbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbbgggb########bgggbbbbbbb", "bbbbbbgb##########bgbbbbbbbb",
             "bbbbbbb############bbbbbbbbb", "bbbbbbgb##########bgbbbbbbbb",
             "bbbbbgggb########bgggbbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbgggggbbbbbbbbgggggbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbgggggbbbbbbbbgggggbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbgggggbbbbbbbbgggggbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbgggggbbbbbbbbgggggbbbbbb", "bbbbgggggbbbbbbbbgggggbbbbbb",
             "bbbbbgggbggggggggbgggbbbbbbb", "bbbbbbgbggggggggggbgbbbbbbbb",
             "bbbbbbbggggggggggggbbggggggb", "bbbbbbbbggggggggggbbbggggggb",
             "bbbbbbbbbggggggggbbbbggggggb", "bbbbbbbbbbbbbbbbbbbbbggggggb",
             "bbbbbbbbbbbbbbbbbbbbbggggggb", "bbbbbbbbbbbbbbbbbbbbbggggggb",
             "bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
         }},
        {3,
         1,
         {
             "bbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbb", "bbbbbbbbbbbbbbbbbb", "bbbbbbggggbbbbbbbb",
             "bbbbbggggggbbbbbbb", "bbbbgbggggb#bbbbbb", "bbbgggbbbb###bbbbb", "bbbgggbbbb###bbbbb",
             "bbbgggbbbb###bbbbb", "bbbgggbbbb###bbbbb", "bbbgggbbbb###bbbbb", "bbbbgbggggb#bbbbbb",
             "bbbbbggggggbbbbbbb", "bbbbgbggggb#bbbbbb", "bbbgggbbbb###bbbbb", "bbbgggbbbb###bbbbb",
             "bbbgggbbbb###bbbbb", "bbbgggbbbb###bbbbb", "bbbgggbbbb###bbbbb", "bbbbgbggggb#bbbbbb",
             "bbbbbggggggbbggggb", "bbbbbbggggbbbggggb", "bbbbbbbbbbbbbggggb", "bbbbbbbbbbbbbggggb",
             "bbbbbbbbbbbbbbbbbb",
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("size " + std::to_string(k.size));
        dig d;
        d.init(0, 0, k.size);
        // The canvas is exactly the cell, so the maps have no margin. The point argument is 0,
        // which leaves the point as a dim 'g' square in the lower right corner.
        PanelCanvas c(d.width, d.height);
        d.draw(c.dc(), k.symbol, 0);
        expect_map(c, k.want);
    }
}

// One pixel of each bar of a size-1 digit at (0, 0), in bar order 0..7.
constexpr int kProbe[8][2] = {{2, 4}, {2, 9}, {6, 4}, {6, 9}, {4, 2}, {4, 7}, {4, 12}, {8, 12}};

// Turns a drawn digit into the list of its lit bars, in rising order, so a result can be compared
// with a string such as "23" for a 1. A probe that is neither white nor dim green adds '?', which
// no wanted string contains, so a bar that was not drawn at all also fails.
std::string lit_bars(const PanelCanvas& c) {
    std::string s;
    for (int bar = 0; bar < 8; ++bar) {
        const char have = c.at(kProbe[bar][0], kProbe[bar][1]);
        if (have == '#')
            s += static_cast<char>('0' + bar);
        else if (have != 'g')
            s += '?';  // every bar not lit must show dimly
    }
    return s;
}

// Bars 0 and 1 are the left pair, 2 and 3 the right pair, 4 to 6 the top, middle and bottom, 7 the
// point. So 7 is "234", the minus -1 is the middle bar "5" and the E of -3 is "01456". Values
// without a picture, up to both ends of a 16-bit integer, light no bar but still get their point.
// Any nonzero point value lights it, hence the -5.
TEST(Dig, SymbolsLightTheirBarsAndThePointGoesWithAny) {
    struct Case {
        int symbol;
        const char* bars;
    };
    const Case cases[] = {
        {0, "012346"}, {1, "23"},  {2, "12456"},   {3, "23456"},  {4, "0235"},  {5, "03456"},
        {6, "013456"}, {7, "234"}, {8, "0123456"}, {9, "023456"}, {-1, "5"},    {-2, ""},
        {-3, "01456"}, {-4, ""},   {10, ""},       {32767, ""},   {-32768, ""},
    };
    for (const Case& k : cases) {
        for (int point : {0, 1, -5}) {
            PanelCanvas c(11, 15);
            dig d;
            d.init(0, 0, 1);
            d.draw(c.dc(), k.symbol, point);
            const std::string want = std::string(k.bars) + (point != 0 ? "7" : "");
            EXPECT_EQ(lit_bars(c), want) << "symbol " << k.symbol << " point " << point;
        }
    }
}

TEST(Dig, GeometryAndBarThicknessOfEverySizeClass) {
    struct Case {
        int size, seglen, width, height, thickness, xl, xr, yt, ym, yb;
    };
    // The columns depend on each other: xr is xl + seglen - 1, and ym and yb follow yt in steps of
    // seglen. The cell ends one pixel past the point, so width is xr + size + 4; for size 3 that
    // is 11 + 3 + 4 = 18. Thickness is no simple function of size: sizes 3 and 4 both have three
    // strokes.
    const Case cases[] = {
        {1, 5, 11, 15, 1, 2, 6, 2, 7, 12},    {2, 6, 14, 19, 2, 3, 8, 3, 9, 15},
        {3, 8, 18, 25, 3, 4, 11, 4, 12, 20},  {4, 11, 23, 33, 3, 5, 15, 5, 16, 27},
        {5, 14, 28, 41, 5, 6, 19, 6, 20, 34},
    };
    // Left and top differ and are not zero, so mixing them up or leaving one out of a coordinate
    // changes the result.
    constexpr int L = 3, T = 4;
    for (const Case& k : cases) {
        SCOPED_TRACE("size " + std::to_string(k.size));
        dig d;
        d.init(L, T, k.size);
        EXPECT_EQ(d.left, L);
        EXPECT_EQ(d.top, T);
        EXPECT_EQ(d.size, k.size);
        EXPECT_EQ(d.seglen, k.seglen);
        EXPECT_EQ(d.width, k.width);
        EXPECT_EQ(d.height, k.height);
        EXPECT_EQ(d.xl, L + k.xl);
        EXPECT_EQ(d.xr, L + k.xr);
        EXPECT_EQ(d.yt, T + k.yt);
        EXPECT_EQ(d.ym, T + k.ym);
        EXPECT_EQ(d.yb, T + k.yb);

        PanelCanvas c(L + k.width + 2, T + k.height + 2);
        d.draw(c.dc(), 8, 1);
        // Exactly the cell is painted.
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                // The cell is half open: for size 1 at (3, 4) it covers x 3..13 and y 4..18. The
                // canvas leaves sentinel pixels on all four sides, so painting too much shows as
                // well as painting too little.
                const bool inside = x >= L && x < L + k.width && y >= T && y < T + k.height;
                ASSERT_EQ(c.at(x, y) != '.', inside) << x << "," << y;
            }
        // Thickness across the middle of the middle bar and of the lower left bar.
        const std::string across_h = c.column((d.xl + d.xr) / 2, d.ym - 3, d.ym + 3);
        // Seven pixels centred on the bar are enough for the thickest bar, five strokes, and too
        // few to reach the neighbouring parallel bar in any size.
        const std::string across_v = c.row((d.ym + d.yb) / 2, d.xl - 3, d.xl + 3);
        EXPECT_EQ(std::count(across_h.begin(), across_h.end(), '#'), k.thickness) << across_h;
        EXPECT_EQ(std::count(across_v.begin(), across_v.end(), '#'), k.thickness) << across_v;
        // The centre stroke of a horizontal bar runs xl+1 .. xr-1.
        EXPECT_EQ(c.row(d.ym, d.xl, d.xr), "b" + std::string(d.xr - d.xl - 1, '#') + "b");
        // The point is a solid square of size + 1 pixels.
        const int px = d.xr + 2, py = d.yb;
        // The loop goes one pixel beyond the square. Above, below and to the right no white may
        // follow; the column to its left is visited but not judged.
        for (int y = py - 1; y <= py + k.size + 1; ++y)
            for (int x = px - 1; x <= px + k.size + 1; ++x) {
                const bool in_square = x >= px && x <= px + k.size && y >= py && y <= py + k.size;
                if (in_square) {
                    EXPECT_EQ(c.at(x, y), '#') << x << "," << y;
                } else if (x >= px) {
                    EXPECT_NE(c.at(x, y), '#') << x << "," << y;
                }
            }
    }
}

TEST(Dig, BelkaOutsideTheBarsDrawsNothingAndDrawKeepsTheSelection) {
    PanelCanvas c(11, 15);
    dig d;
    d.init(0, 0, 1);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HPEN old_pen = SelectObject(c.dc(), pen);
    HBRUSH old_brush = SelectObject(c.dc(), brush);
    // Bars are numbered 0..7, so these are the values next to both ends and one far off. The
    // canvas must keep its sentinel everywhere.
    for (int bar : {-1, 8, 100}) d.belka(c.dc(), bar);
    EXPECT_EQ(c.rows(), std::vector<std::string>(15, std::string(11, '.')));

    d.draw(c.dc(), 3, 1);
    // SelectObject returns the object that was selected until now, so each line checks that draw
    // put the caller's pen or brush back and at the same time restores the old one. That must come
    // before DeleteObject, as a selected object may not be deleted.
    EXPECT_EQ(SelectObject(c.dc(), old_pen), pen);
    EXPECT_EQ(SelectObject(c.dc(), old_brush), brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// In a debug build the macro expects the call to end the process with a message containing "size
// class". With NDEBUG it just runs the statement, and the checks below then look at the clamped
// result: 9 becomes 5 and -3 becomes 1.
TEST(Dig, SizeClassOutsideTheTableIsRefused) {
    dig d;
    EXPECT_DEBUG_DEATH(d.init(0, 0, 0), "size class");
    EXPECT_DEBUG_DEATH(d.init(0, 0, 6), "size class");
#ifdef NDEBUG
    // Held at the nearer end of the table.
    d.init(0, 0, 9);
    EXPECT_EQ(d.size, 5);
    EXPECT_EQ(d.width, 28);
    d.init(0, 0, -3);
    EXPECT_EQ(d.size, 1);
    EXPECT_EQ(d.height, 15);
#endif
}

}  // namespace
