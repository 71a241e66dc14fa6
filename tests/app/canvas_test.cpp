// The canvas grid, painting the window, resizing and scrolling.

#include <algorithm>

#include "app/arrow.h"
#include "fixture.h"

namespace {

// Compares every pixel of a canvas with the grid; reports the first few that differ.
void ExpectGridEverywhere(const BitmapObject& canvas, COLORREF (*expected)(int, int, COLORREF)) {
    int bad = 0;
    for (int y = 0; y < 800 && bad < 5; ++y)
        for (int x = 0; x < 800 && bad < 5; ++x) {
            const COLORREF have = canvas.row(y)[x];
            const COLORREF want = expected(x, y, have);
            if (have != want) {
                ++bad;
                ADD_FAILURE() << "canvas (" << x << ", " << y << ") have " << Hex(have) << " want "
                              << Hex(want);
            }
        }
}

}  // namespace

TEST_F(MainWindowTest, FreshCanvasIsTheClearedGrid) {
    ASSERT_EQ(w->MemBitmap->width, 800);
    ASSERT_EQ(w->MemBitmap->height, 800);
    ExpectGridEverywhere(*w->MemBitmap, [](int x, int y, COLORREF) { return GridPixel(x, y); });
}

TEST_F(MainWindowTest, GridWithoutClearingKeepsWhatLiesBetweenTheDots) {
    for (auto& pixel : w->MemBitmap->bits) pixel = kSentinel;
    w->MakeGrid(w->MemDC, 0);
    ExpectGridEverywhere(*w->MemBitmap, [](int x, int y, COLORREF) {
        const COLORREF grid = GridPixel(x, y);
        return grid == kMidGrey || grid == kLightGrey ? grid : kSentinel;
    });
}

TEST_F(MainWindowTest, PaintShowsPanelFrameAndTheViewFrom150) {
    RECT client;
    GetClientRect(w->HWindow, &client);
    const int bottom = client.bottom;
    // The panel: black outline, light grey inside, the raised frame white at the left and top
    // and grey at the right and bottom.
    EXPECT_EQ(Screen(0, 200), kBlack);
    EXPECT_EQ(Screen(99, 200), kBlack);
    EXPECT_EQ(Screen(50, bottom - 1), kBlack);
    EXPECT_EQ(Screen(1, 200), kWhite);
    EXPECT_EQ(Screen(50, 1), kWhite);
    EXPECT_EQ(Screen(98, 200), kMidGrey);
    EXPECT_EQ(Screen(50, bottom - 2), kMidGrey);
    EXPECT_EQ(Screen(50, 425), kLightGrey);
    EXPECT_EQ(Screen(2, 200), kLightGrey);
    // The axes cross at client (350, 250), and the whole view is the canvas from (150, 150).
    EXPECT_EQ(Screen(350, 250), kMidGrey);
    int bad = 0;
    for (int y = 0; y < w->ViewH && bad < 5; ++y)
        for (int x = 0; x < w->ViewW && bad < 5; ++x)
            if (Screen(100 + x, y) != Canvas(150 + x, 150 + y)) {
                ++bad;
                ADD_FAILURE() << "client (" << 100 + x << ", " << y << ")";
            }
    // Each readout shows its frame with a fresh 0 at the right: the rightmost digit cell has
    // lit segments, the one before it none.
    for (int top : {5, 50, 100, 145, 190, 235, 285}) {
        SCOPED_TRACE(top);
        const int last = top == 285 ? 3 : 5;
        auto lit = [&](int digit) {
            int n = 0;
            for (int y = top + 20; y < top + 35; ++y)
                for (int x = 12 + 10 * digit; x < 22 + 10 * digit; ++x) n += Screen(x, y) == kWhite;
            return n;
        };
        EXPECT_GT(lit(last), 10);
        EXPECT_EQ(lit(last - 1), 0);
        EXPECT_EQ(Screen(5, top + 10), kWhite);     // raised frame, left
        EXPECT_EQ(Screen(95, top + 10), kMidGrey);  // and right
    }
}

TEST_F(MainWindowTest, EnlargingLowersTheOffsetsAndShrinkingKeepsThem) {
    const int t = GetSystemMetrics(SM_CXHTHUMB);
    OldX = 300;  // an arrow on the screen: the repaint after the resize wipes it
    OldY = 200;
    host.resize(900, 700);
    host.pump();
    EXPECT_EQ(OldX, 0);
    EXPECT_EQ(OldY, 0);
    EXPECT_EQ(w->ViewW, 900 - t - 100);
    EXPECT_EQ(w->ViewH, 700 - t);
    EXPECT_EQ(w->ScrollX, 800 - (900 - t - 100));  // 16
    EXPECT_EQ(w->ScrollY, 800 - (700 - t));        // 116
    host.resize(632, 434);
    host.pump();
    EXPECT_EQ(w->ScrollX, 16);
    EXPECT_EQ(w->ScrollY, 116);
    EXPECT_EQ(host.scroll_bar(true)->high, 800 - w->ViewW);
    EXPECT_EQ(host.scroll_bar(true)->position, 16);
    EXPECT_EQ(host.scroll_bar(false)->position, 116);
    // The view follows the offsets.
    EXPECT_EQ(Screen(ClientX(400), 5), kMidGrey);
    EXPECT_EQ(Screen(100, ClientY(400)), kMidGrey);
}

TEST_F(MainWindowTest, ViewLargerThanTheCanvasGoesNegativeAndStillMapsClicks) {
    const int t = GetSystemMetrics(SM_CXHTHUMB);
    const int cw = 1000, ch = 950;
    host.resize(cw, ch);
    host.pump();
    EXPECT_EQ(w->ScrollX, 800 - (cw - t - 100));  // -84
    EXPECT_EQ(w->ScrollY, 800 - (ch - t));        // -134
    const int left = 100 - w->ScrollX, top = -w->ScrollY;
    // The canvas whole, its right and bottom edges against the scroll bars.
    EXPECT_EQ(left + 799, cw - t - 1);
    EXPECT_EQ(top + 799, ch - t - 1);
    int bad = 0;
    for (int y = 0; y < 800 && bad < 5; ++y)
        for (int x = 0; x < 800 && bad < 5; ++x)
            if (Screen(left + x, top + y) != Canvas(x, y)) {
                ++bad;
                ADD_FAILURE() << "canvas (" << x << ", " << y << ")";
            }
    // Around it one plain colour that the canvas never has at its edge.
    const COLORREF outside = Screen(100, 0);
    EXPECT_NE(outside, kBlack);
    EXPECT_NE(outside, kWhite);
    for (int y = 0; y < ch - t; y += 7) EXPECT_EQ(Screen(left - 1, y), outside) << y;
    for (int x = 100; x < cw - t; x += 7) EXPECT_EQ(Screen(x, top - 1), outside) << x;
    EXPECT_EQ(Screen(left, top), Canvas(0, 0));
    // A click maps by the same rule, whatever the offsets.
    host.click(left + 400, top + 300);
    host.pump();
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].x, 400);
    EXPECT_EQ(w->Q[0].y, 300);
}

// Maximised and restored: the offsets the large view left behind are raised to the bars'
// lowest place, so the view, the bars and the next arrow click agree.
TEST_F(MainWindowTest, RestoringAfterALargerViewStartsTheViewAtTheCanvasAndTheBars) {
    const int t = GetSystemMetrics(SM_CXHTHUMB);
    struct Case {
        int width, height;                    // the large client area
        int restored_width, restored_height;  // then this client area
        int scroll_x, scroll_y;               // the offsets after restoring
    } cases[] = {
        {1280, 1000, 632, 434, 0, 0},   // both negative
        {1280, 600, 632, 434, 0, 150},  // only the horizontal offset was negative: the other stays
        {1280, 1000, 900 + t, 434, 0, 0},  // a view exactly as wide as the canvas starts at it too
        // Restored to a view still larger than the canvas: the canvas whole against the bars,
        // as a first resize to that size puts it.
        {1900, 1050, 1000, 900, 800 - (1000 - t - 100), 800 - (900 - t)},
        {1900, 1050, 715, 660, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << ", " << c.restored_width);
        host.resize(632, 434);
        host.pump();
        w->ScrollX = w->ScrollY = 150;
        host.resize(c.width, c.height);
        host.pump();
        ASSERT_LT(w->ScrollX, 0);
        host.resize(c.restored_width, c.restored_height);
        host.pump();
        EXPECT_EQ(w->ScrollX, c.scroll_x);
        EXPECT_EQ(w->ScrollY, c.scroll_y);
        // A bar whose range is empty (the view is larger than the canvas) stays at 0.
        EXPECT_EQ(host.scroll_bar(true)->position, std::max(0, c.scroll_x));
        EXPECT_EQ(host.scroll_bar(false)->position, std::max(0, c.scroll_y));
        // The canvas's top-left corner where the offsets put it, and its far corner on the
        // screen too when the view is larger than the canvas.
        const int left = 100 - std::min(0, c.scroll_x), top = -std::min(0, c.scroll_y);
        EXPECT_EQ(Screen(left, top), Canvas(std::max(0, c.scroll_x), std::max(0, c.scroll_y)));
        if (c.scroll_x < 0) {
            EXPECT_EQ(Screen(left + 799, top + 10), Canvas(799, 10));
        }
        if (c.scroll_y < 0) {
            EXPECT_EQ(Screen(left + 10, top + 799), Canvas(10, 799));
        }
        // One arrow step moves on from there, by 50 (where there is room to scroll).
        if (c.scroll_y >= 0) {
            host.scroll(false, SB_LINEDOWN);
            host.pump();
            EXPECT_EQ(w->ScrollY, c.scroll_y + 50);
            EXPECT_EQ(Screen(left, 0), Canvas(std::max(0, c.scroll_x), c.scroll_y + 50));
        }
    }
}

TEST_F(MainWindowTest, ScrollActionsMoveTheViewBy50) {
    struct Case {
        bool horizontal;
        int code;
        int scroll_x, scroll_y;
    } cases[] = {
        {false, SB_LINEDOWN, 150, 200}, {false, SB_PAGEDOWN, 150, 250},
        {true, SB_LINEUP, 100, 250},    {true, SB_PAGEUP, 50, 250},
        {true, SB_PAGEDOWN, 100, 250},  {false, SB_LINEUP, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.code);
        OldX = 300;
        OldY = 200;
        host.scroll(c.horizontal, c.code);
        host.pump();
        EXPECT_EQ(w->ScrollX, c.scroll_x);
        EXPECT_EQ(w->ScrollY, c.scroll_y);
        EXPECT_EQ(OldX, 0);
        EXPECT_EQ(OldY, 0);
        // The axes' crossing moved on the screen with the view.
        EXPECT_EQ(Screen(400 + 100 - c.scroll_x + 7, 400 - c.scroll_y), kMidGrey);
        EXPECT_EQ(Screen(400 + 100 - c.scroll_x, 400 - c.scroll_y + 7), kMidGrey);
        EXPECT_EQ(Screen(400 + 100 - c.scroll_x + 7, 400 - c.scroll_y + 7), kWhite);
    }
}
