#include "panel/display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "canvas.h"
#include "image/gif_table.h"
#include "image/gifimage.h"
#include "support/red_gif.h"

using paneltest::PanelCanvas;
using paneltest::runs;

namespace {

// What the digit row shows: '_' blank, '-' minus, 'E', digits; a '.' after the digit that
// carries the point.
std::string shown(const display& d) {
    std::string s;
    for (int i = 0; i < d.ndig; ++i) {
        const int c = d.sym[i];
        s += c >= 0 && c <= 9 ? static_cast<char>('0' + c) : c == -1 ? '-' : c == -3 ? 'E' : '_';
        if (i == d.point) s += '.';
    }
    return s;
}

display panel_readout(int top, int ndig) {
    display d;
    d.init(5, top, 95, 1, ndig, "gif", "3");
    return d;
}

TEST(DisplayFormat, TableOfShownDigits) {
    struct Case {
        float value;
        const char* six;
        const char* four;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, "_____0", "___0"},
        {-0.0f, "_____0", "___0"},
        {1.0f, "_____1", "___1"},
        {-1.0f, "-____1", "-__1"},
        {12.5f, "___12.5", "_12.5"},
        {-12.5f, "-__12.5", "-12.5"},
        {0.02f, "___0.02", "_0.02"},
        {12345.0f, "_12345", "_---"},
        {-12345.0f, "-12345", "----"},
        {123456.0f, "_1E_05", "_---"},
        {99999.7f, "_1E_05", "_---"},
        {0.1234f, "_0.1234", "__0.1"},
        {0.12345f, "____0.1", "__0.1"},
        {0.0001234f, "_0.0001", "_---"},
        {0.0000123f, "_1E-05", "_---"},
        {-0.000032f, "-3E-05", "----"},
        {100.0f, "___100", "_100"},
        {55.5f, "___55.5", "_55.5"},
        // Rounding that carries into a new digit, in fixed and in exponent form.
        {9.99995f, "____10", "__10"},
        {9999.95f, "_10000", "_---"},
        {0.0099995f, "___0.01", "_0.01"},
        // The float's own binary value is rounded, not its shortest decimal: 1.23455f lies
        // just below the half, 2.00005f just above it.
        {1.23455f, "_1.2345", "_1.23"},
        {2.00005f, "_2.0001", "___2"},
        // The exponent form is chosen after rounding; its mantissa is cut, not rounded.
        {std::nextafter(0.0001f, 0.0f), "_0.0001", "_---"},
        {0.000099999f, "_9E-05", "_---"},
        {-0.000099999f, "-9E-05", "----"},
        {0.00001f, "_1E-05", "_---"},
        {65535.0f, "_65535", "_---"},
        // The far ends of a float: the exponent still has two digits.
        {std::numeric_limits<float>::max(), "_3E_38", "_---"},
        {std::numeric_limits<float>::denorm_min(), "_1E-45", "_---"},
        // No digits to show: blank places, the sign kept.
        {inf, "______", "____"},
        {-inf, "-_____", "-___"},
        {std::nanf(""), "______", "____"},
    };
    for (const Case& k : cases) {
        display six = panel_readout(5, 6);
        display four = panel_readout(285, 4);
        six.format(k.value);
        four.format(k.value);
        EXPECT_EQ(shown(six), k.six) << "value " << k.value;
        EXPECT_EQ(shown(four), k.four) << "value " << k.value;
    }
}

TEST(DisplayFormat, EachValueReplacesThePreviousOne) {
    display d = panel_readout(5, 6);
    EXPECT_EQ(shown(d), "_____0");  // fresh: blanks and a 0 at the right, no point
    EXPECT_EQ(d.point, -1);
    d.format(-0.000032f);
    d.format(12.5f);
    EXPECT_EQ(shown(d), "___12.5");
    EXPECT_EQ(d.point, 4);
    d.format(123456.0f);
    EXPECT_EQ(shown(d), "_1E_05");
    EXPECT_EQ(d.point, -1);
    d.format(-12345.0f);
    d.format(1.0f);
    EXPECT_EQ(shown(d), "_____1");
}

// The whole number read back from the digit row, as the progress bar of the command line and
// the tests read the progress readout; anything but a plain whole number reads as -1.
TEST(DisplayFormat, ShownWholeNumberReadsOnlyPlainWholeNumbers) {
    struct Case {
        float value;
        int six, four;
    };
    const Case cases[] = {
        {0.0f, 0, 0},    {7.0f, 7, 7},    {100.0f, 100, 100},  {12345.0f, 12345, -1},
        {-3.0f, -1, -1}, {12.5f, -1, -1}, {123456.0f, -1, -1}, {0.00001f, -1, -1},
    };
    for (const Case& k : cases) {
        display six = panel_readout(5, 6);
        display four = panel_readout(285, 4);
        six.format(k.value);
        four.format(k.value);
        EXPECT_EQ(six.shown_whole_number(), k.six) << "value " << k.value << " " << shown(six);
        EXPECT_EQ(four.shown_whole_number(), k.four) << "value " << k.value << " " << shown(four);
    }
    EXPECT_EQ(display{}.shown_whole_number(), -1);  // an instrument without digits
}

TEST(DisplayInit, PanelReadoutGeometry) {
    for (int ndig : {6, 4}) {
        display d;
        d.init(5, 100, 95, 1, ndig, "gif", "6");
        EXPECT_EQ(d.pic, 6);
        EXPECT_EQ(d.ndig, ndig);
        EXPECT_EQ(d.digw, 11);
        EXPECT_EQ(d.digh, 15);
        EXPECT_EQ(d.left, 5);
        EXPECT_EQ(d.top, 100);
        EXPECT_EQ(d.right, 95);
        EXPECT_EQ(d.bottom, 142);
        EXPECT_EQ(d.rowleft, 12);
        EXPECT_EQ(d.rowtop, 120);
        EXPECT_EQ(d.rowright, ndig == 6 ? 72 : 52);
        EXPECT_EQ(d.rowbottom, 135);
        for (int i = 0; i < ndig; ++i) {
            EXPECT_EQ(d.digits[i].left, 12 + 10 * i);
            EXPECT_EQ(d.digits[i].top, 120);
            EXPECT_EQ(d.digits[i].size, 1);
        }
        EXPECT_STREQ(d.label, "gif");
        EXPECT_STREQ(d.unit, "6");
    }
}

// Paints a readout and reads the frames and the digit row along two scan lines: across the
// row at the digits' second pixel row, and down through the first digit's left column.
TEST(DisplayDraw, FramesAndDigitRowOnThePaintedSurface) {
    constexpr int T = 50;
    for (int ndig : {6, 4}) {
        SCOPED_TRACE("digits " + std::to_string(ndig));
        PanelCanvas c(100, T + 46);
        display d;
        // Picture 12 is not loaded in this test, so the inside of the frame stays unpainted.
        d.init(5, T, 95, 1, ndig, "gif", "12");
        d.format(12.5f);
        d.draw(c.dc());

        const int cells = 10 * ndig + 1;  // neighbouring cells share a column
        const std::string across = runs("5. 1# 4. 1x 1. " + std::to_string(cells) + "b 1. 1# " +
                                        std::to_string(20 + 10 * (6 - ndig)) + ". 1x 4.");
        EXPECT_EQ(c.row(T + 21, 0, 99), across);
        EXPECT_EQ(c.column(12, T - 1, T + 44), runs("1. 1# 17. 1x 1. 15b 1. 1# 5. 1x 2."));

        // Corners: each line leaves out its end point.
        const int in_right = ndig == 6 ? 74 : 54;
        EXPECT_EQ(c.at(5, T + 42), '#');
        EXPECT_EQ(c.at(5, T), '#');
        EXPECT_EQ(c.at(94, T), '#');
        EXPECT_EQ(c.at(95, T), '.');
        EXPECT_EQ(c.at(95, T + 1), '.');
        EXPECT_EQ(c.at(95, T + 2), 'x');
        EXPECT_EQ(c.at(95, T + 42), 'x');
        EXPECT_EQ(c.at(10, T + 36), 'x');
        EXPECT_EQ(c.at(11, T + 36), '#');
        EXPECT_EQ(c.at(in_right - 1, T + 18), 'x');
        EXPECT_EQ(c.at(in_right, T + 18), '.');
        EXPECT_EQ(c.at(in_right, T + 19), '.');
        EXPECT_EQ(c.at(in_right, T + 20), '#');
        EXPECT_EQ(c.row(T + 43, 0, 99), std::string(100, '.'));

        // 12.5 from the right: the 5 in the last cell, the point on the 2 before it, the sign
        // place blank. Bar 4 (top) is lit for 2 and 5, not for 1.
        const int last = 12 + 10 * (ndig - 1);
        EXPECT_EQ(c.at(last + 4, T + 22), '#');       // 5: top bar
        EXPECT_EQ(c.at(last - 10 + 4, T + 22), '#');  // 2: top bar
        EXPECT_EQ(c.at(last - 10 + 8, T + 32), '#');  // 2: point
        EXPECT_EQ(c.at(last + 8, T + 32), 'g');       // 5: no point
        EXPECT_EQ(c.at(last - 20 + 6, T + 24), '#');  // 1: upper right bar
        EXPECT_EQ(c.at(last - 20 + 4, T + 22), 'g');  // 1: no top bar
        EXPECT_EQ(c.at(12 + 5, T + 27), 'g');         // sign place: no minus
    }
}

TEST(DisplayDraw, LabelPictureIsStretchedOverTheInsideUnderTheDigitRow) {
    GIFImage picture;
    ASSERT_EQ(ReadRedPixelGif(picture), 1);

    constexpr int T = 20;
    PanelCanvas c(100, 70);
    display d;
    d.init(5, T, 95, 1, 6, "gif", "4");
    GIFImage* saved = Gif[4];
    Gif[4] = &picture;
    d.draw(c.dc());
    Gif[4] = saved;

    // 86 x 38 at (7, T + 2): inside the outer frame, one unpainted pixel all round.
    const auto red = [&](int x, int y) { return GetPixel(c.dc(), x, y) == RGB(255, 0, 0); };
    EXPECT_TRUE(red(7, T + 2));
    EXPECT_TRUE(red(92, T + 2));
    EXPECT_TRUE(red(7, T + 39));
    EXPECT_TRUE(red(92, T + 39));
    EXPECT_TRUE(red(40, T + 10));
    EXPECT_EQ(c.at(6, T + 2), '.');
    EXPECT_EQ(c.at(93, T + 2), '.');
    EXPECT_EQ(c.at(7, T + 1), '.');
    EXPECT_EQ(c.at(7, T + 40), '.');
    EXPECT_EQ(c.at(5, T + 20), '#');  // outer frame kept
    EXPECT_EQ(c.at(95, T + 20), 'x');
    // The sunken frame and the digits lie over the picture; between them it shows through.
    EXPECT_EQ(c.at(10, T + 20), 'x');
    EXPECT_TRUE(red(11, T + 20));
    EXPECT_EQ(c.at(12, T + 20), 'b');
    EXPECT_EQ(c.at(72, T + 34), 'b');
    EXPECT_TRUE(red(73, T + 34));
    EXPECT_EQ(c.at(74, T + 34), '#');
}

TEST(DisplayDraw, OtherLabelsDrawNothingInTheLabelPlace) {
    PanelCanvas c(100, 50);
    display d;
    d.init(5, 2, 95, 1, 6, "V", "kV");
    EXPECT_EQ(d.pic, -1);
    d.draw(c.dc());
    EXPECT_EQ(c.row(10, 6, 94), std::string(89, '.'));  // inside the frame, above the row
    EXPECT_EQ(c.at(12, 22), 'b');
}

TEST(DisplayInit, LimitsOfTheDataModelAreAccepted) {
    display d;
    d.init(5, 0, 95, 1, 11, "gif", "0");
    EXPECT_EQ(d.ndig, 11);
    EXPECT_EQ(d.pic, 0);
    EXPECT_EQ(d.rowright, 12 + 110);
    d.format(-1.5f);
    EXPECT_EQ(shown(d), "-________1.5");
    d.init(5, 0, 95, 1, 1, "gif", "12");
    EXPECT_EQ(d.ndig, 1);
    EXPECT_EQ(d.pic, 12);
    d.format(7.0f);
    EXPECT_EQ(shown(d), "_");  // one place is the sign place
    const std::string label29(29, 'L'), unit9(9, 'u');
    d.init(5, 0, 95, 1, 6, label29.c_str(), unit9.c_str());
    EXPECT_EQ(d.ndig, 6);
    EXPECT_EQ(std::string(d.label), label29);
    EXPECT_EQ(std::string(d.unit), unit9);
}

// A display with guards on both sides, so a write past its arrays shows.
struct Guarded {
    char before[32];
    display d;
    char after[32];
};

TEST(DisplayInit, OutOfModelArgumentsAreRefused) {
    const std::string label30(30, 'L'), unit10(10, 'u');
    struct Case {
        const char* what;
        int ndig;
        const char* label;
        const char* unit;
    };
    const Case cases[] = {
        {"picture 14", 6, "gif", "14"},
        {"picture -1", 6, "gif", "-1"},
        {"picture 65536", 6, "gif", "65536"},
        {"12 digits", 12, "gif", "0"},
        {"no digits", 0, "gif", "0"},
        {"negative digits", -3, "gif", "0"},
        {"long label", 6, label30.c_str(), "0"},
        {"long unit", 6, "gif", unit10.c_str()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Guarded g;
        std::memset(g.before, 0x5A, sizeof g.before);
        std::memset(g.after, 0x5A, sizeof g.after);
        EXPECT_DEBUG_DEATH(g.d.init(5, 10, 95, 1, k.ndig, k.label, k.unit), "display");
#ifdef NDEBUG
        EXPECT_EQ(g.d.ndig, 0);
        EXPECT_EQ(g.d.pic, -1);
        EXPECT_EQ(g.d.label[0], '\0');
        EXPECT_EQ(g.d.unit[0], '\0');
        g.d.format(12.5f);
        for (int i = 0; i < display::kMaxDigits; ++i) EXPECT_EQ(g.d.sym[i], -2);
        // Only the outer frame is drawn.
        PanelCanvas c(100, 60);
        g.d.draw(c.dc());
        EXPECT_EQ(c.column(5, 10, 52), std::string(43, '#'));
        EXPECT_EQ(c.row(30, 6, 94), std::string(89, '.'));
#endif
        for (char ch : g.before) ASSERT_EQ(ch, 0x5A);
        for (char ch : g.after) ASSERT_EQ(ch, 0x5A);
    }
}

}  // namespace
