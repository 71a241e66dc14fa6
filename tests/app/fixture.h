#pragma once
// Tests on the main window on the headless host (tests/support/main_window.h), with what they
// share: the colours, the canvas grid and ways to click and command.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/main_window.h"

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kMidGrey = RGB(128, 128, 128);
constexpr COLORREF kSentinel = RGB(1, 254, 3);  // nothing in the program draws this

// The canvas after it is cleared and gridded: white with a black edge, light-grey dots every
// 5 pixels along the lines every 50 pixels, mid-grey axes through 400.
inline COLORREF GridPixel(int x, int y) {
    if (x == 400 || y == 400) return kMidGrey;
    if ((x % 50 == 0 && y % 5 == 0) || (y % 50 == 0 && x % 5 == 0)) return kLightGrey;
    if (x == 0 || y == 0 || x == 799 || y == 799) return kBlack;
    return kWhite;
}

// Whether a readout shows the value, digit for digit and its point.
inline bool Shows(const display& d, float value) {
    display want = d;
    want.format(value);
    for (int k = 0; k < display::kMaxDigits; ++k)
        if (want.sym[k] != d.sym[k]) return false;
    return want.point == d.point;
}

inline std::string Hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
    return text;
}

// A memory context over a copy of a canvas, to draw what the window must show into.
class Reference {
public:
    explicit Reference(const BitmapObject& from) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, from.width, from.height);
        old_ = SelectObject(dc_, bitmap_);
        bitmap_->bits = from.bits;
    }
    ~Reference() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    const BitmapObject& bitmap() const { return *bitmap_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HBITMAP old_ = nullptr;
};

// The pixels where have and want differ: "" when none, else their count and the first five.
inline std::string Differences(const BitmapObject& have, const BitmapObject& want) {
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (have.row(y)[x] != want.row(y)[x]) {
                if (count < 5)
                    out << " (" << x << ", " << y << ") have " << std::hex << have.row(y)[x]
                        << " want " << want.row(y)[x] << std::dec;
                ++count;
            }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ:" + out.str();
}

// Host is the headless host or one of the tests' own hosts built on it, which watch what
// reaches the screen.
template <class Host>
class MainWindowTestOn : public ::testing::Test, protected MainWindowOn<Host> {
protected:
    using MainWindowOn<Host>::host;
    using MainWindowOn<Host>::app;
    using MainWindowOn<Host>::w;

    void SetUp() override { ASSERT_NE(w, nullptr); }

    COLORREF Canvas(int x, int y) const { return w->MemBitmap->row(y)[x]; }
    COLORREF Screen(int x, int y) const { return host.pixel(x, y); }
    std::vector<COLORREF> CanvasBits() const { return w->MemBitmap->bits; }

    // The client point over a canvas point.
    int ClientX(int canvas_x) const { return canvas_x + PANEL_WIDTH - w->ScrollX; }
    int ClientY(int canvas_y) const { return canvas_y - w->ScrollY; }
    void ClickCanvas(int x, int y) {
        host.click(ClientX(x), ClientY(y));
        host.pump();
    }
    void Command(int number) {
        host.post_command(number);
        host.pump();
    }
    // Paints a pixel of the client surface through a window context.
    void MarkScreen(int x, int y) {
        HDC dc = GetDC(w->HWindow);
        SetPixel(dc, x, y, kSentinel);
        ReleaseDC(w->HWindow, dc);
    }
};

using MainWindowTest = MainWindowTestOn<HeadlessHost>;
