// Invalidation collects an area; one paint answers it when the queue is empty, clipped to that
// area and erased only when asked. Window contexts show their drawing at once.

#include "test_window.h"

TEST_F(WindowTest, FirstSizeComesBeforeTheFirstPaintWhichErasesEverything) {
    MakeWindow(6, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"setup", "size 6x2", "paint"}));
    EXPECT_MAP(Map(), "######", "######");
}

TEST_F(WindowTest, PaintWaitsForTheQueueAndAnswersSeveralInvalidationsOnce) {
    MakeWindow(8, 5);
    FillSentinel();
    window->paints = 0;
    RECT a{1, 1, 3, 3};
    RECT b{2, 2, 6, 4};
    InvalidateRect(window->HWindow, &a, FALSE);
    host.mouse(WM_LBUTTONDOWN, 0, 0);
    InvalidateRect(window->HWindow, &b, FALSE);
    log.clear();
    host.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"down 0,0", "paint"}));
    EXPECT_EQ(window->paints, 1);
    // The union, and nothing else, received the paint.
    EXPECT_MAP(Map(), "oooooooo", "o##ooooo", "o#####oo", "oo####oo", "oooooooo");
    EXPECT_EQ(window->last_paint.left, 1);
    EXPECT_EQ(window->last_paint.top, 1);
    EXPECT_EQ(window->last_paint.right, 6);
    EXPECT_EQ(window->last_paint.bottom, 4);
}

// The class background is white; a test Paint that draws nothing shows what erasing did.
class BlankWnd : public TestWnd {
public:
    using TestWnd::TestWnd;
    void Paint(HDC, PAINTSTRUCT&) override { ++paints; }
};

TEST_F(WindowTest, ErasesWithTheClassBackgroundOnlyWhenAsked) {
    host.set_client_size(6, 3);
    window = new BlankWnd(log, &destroyed);
    ASSERT_TRUE(window->Create());
    window->Show(SW_SHOWNORMAL);
    host.pump();
    FillSentinel();
    RECT keep{0, 0, 3, 3};
    RECT erase{3, 1, 5, 2};
    InvalidateRect(window->HWindow, &keep, FALSE);
    host.pump();
    EXPECT_MAP(Map(), "oooooo", "oooooo", "oooooo");
    InvalidateRect(window->HWindow, &erase, TRUE);
    InvalidateRect(window->HWindow, &keep, FALSE);  // one asking is enough for the whole area
    host.pump();
    EXPECT_MAP(Map(), "...ooo", ".....o", "...ooo");
}

// A paint handler that sets or removes a clip of its own still reaches only what was
// invalidated.
class ReclippingWnd : public TestWnd {
public:
    using TestWnd::TestWnd;
    HRGN own = nullptr;
    void Paint(HDC hdc, PAINTSTRUCT& paint) override {
        SelectClipRgn(hdc, own);
        TestWnd::Paint(hdc, paint);
    }
};

TEST_F(WindowTest, ClipsOfThePaintHandlerStayInsideTheInvalidArea) {
    host.set_client_size(6, 3);
    auto* reclipping = new ReclippingWnd(log, &destroyed);
    window = reclipping;
    ASSERT_TRUE(window->Create());
    window->Show(SW_SHOWNORMAL);
    host.pump();
    FillSentinel();
    RECT invalid{1, 0, 4, 2};
    InvalidateRect(window->HWindow, &invalid, FALSE);
    host.pump();  // the handler removes the clip
    EXPECT_MAP(Map(), "o###oo", "o###oo", "oooooo");
    FillSentinel();
    reclipping->own = CreateRectRgn(2, 1, 6, 3);
    InvalidateRect(window->HWindow, &invalid, FALSE);
    host.pump();  // the handler's region reaches beyond the invalid area
    EXPECT_MAP(Map(), "oooooo", "oo##oo", "oooooo");
    DeleteObject(reclipping->own);
}

TEST_F(WindowTest, InvalidationOutsideTheClientAreaPaintsNothing) {
    MakeWindow(4, 4);
    window->paints = 0;
    RECT outside{10, 10, 20, 20};
    InvalidateRect(window->HWindow, &outside, TRUE);
    host.pump();
    EXPECT_EQ(window->paints, 0);
    // The part inside is kept; what lies beyond is dropped.
    RECT across{-5, 2, 2, 9};
    InvalidateRect(window->HWindow, &across, FALSE);
    host.pump();
    EXPECT_EQ(window->paints, 1);
    EXPECT_EQ(window->last_paint.left, 0);
    EXPECT_EQ(window->last_paint.bottom, 4);
}

TEST_F(WindowTest, WindowContextDrawingReachesTheScreenBeforeTheHandlerEnds) {
    MakeWindow(8, 4);
    host.clear_presents();
    HDC hdc = GetDC(window->HWindow);
    SetPixel(hdc, 5, 2, kSentinel);
    EXPECT_TRUE(host.presents().empty());
    ReleaseDC(window->HWindow, hdc);
    ASSERT_EQ(host.presents().size(), 1u);
    const RECT& shown = host.presents()[0];
    EXPECT_TRUE(shown.left <= 5 && shown.right > 5 && shown.top <= 2 && shown.bottom > 2);
    EXPECT_EQ(host.pixel(5, 2), kSentinel);
    // A context that drew nothing shows nothing.
    ReleaseDC(window->HWindow, GetDC(window->HWindow));
    EXPECT_EQ(host.presents().size(), 1u);
}

TEST_F(WindowTest, EndOfPaintShowsThePaintedArea) {
    MakeWindow(8, 4);
    host.clear_presents();
    RECT r{2, 1, 4, 3};
    InvalidateRect(window->HWindow, &r, FALSE);
    host.pump();
    ASSERT_EQ(host.presents().size(), 1u);
    EXPECT_EQ(host.presents()[0].left, 2);
    EXPECT_EQ(host.presents()[0].top, 1);
    EXPECT_EQ(host.presents()[0].right, 4);
    EXPECT_EQ(host.presents()[0].bottom, 3);
}

TEST_F(WindowTest, ResizeGivesANewSurfaceRepaintedWhole) {
    MakeWindow(4, 2);
    FillSentinel();
    log.clear();
    host.resize(7, 3);
    EXPECT_EQ(host.surface()->width, 7);
    EXPECT_EQ(host.surface()->height, 3);
    host.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"size 7x3", "paint"}));
    EXPECT_MAP(Map(), "#######", "#######", "#######");
    RECT client;
    GetClientRect(window->HWindow, &client);
    EXPECT_EQ(client.right, 7);
    EXPECT_EQ(client.bottom, 3);
}

TEST_F(WindowTest, ContextHeldAcrossAResizeStaysValid) {
    MakeWindow(4, 2);
    HDC hdc = GetDC(window->HWindow);
    host.resize(9, 9);
    SetPixel(hdc, 1, 1, kSentinel);  // into the old surface, which the context keeps alive
    host.clear_presents();
    ReleaseDC(window->HWindow, hdc);
    EXPECT_TRUE(host.presents().empty());  // the old surface is no longer on the screen
    EXPECT_NE(host.pixel(1, 1), kSentinel);
}

namespace {
int g_raw_paints = 0;
LRESULT IgnoresPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++g_raw_paints;
        return 0;  // never begins painting
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
}  // namespace

TEST_F(WindowTest, APaintHandlerThatDoesNotPaintIsNotAskedAgain) {
    WNDCLASS raw;
    raw.lpfnWndProc = IgnoresPaint;
    raw.lpszClassName = "IgnoresPaint";
    ASSERT_TRUE(RegisterClass(&raw));
    host.set_client_size(4, 4);
    HWND hwnd = CreateWindow("IgnoresPaint", "raw", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                             nullptr, 0, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    int taken = 0;
    while (taken < 10 && PeekMessage(&msg)) {
        DispatchMessage(&msg);
        ++taken;
    }
    EXPECT_EQ(taken, 2);  // the size, then one paint
    EXPECT_EQ(g_raw_paints, 1);
    DestroyWindow(hwnd);
}
