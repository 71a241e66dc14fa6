#pragma once
// A main window on the headless host, made the way the application makes it, with the digit
// font of the charges; pictures are not read, so the panel shows no labels.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/largefont.h"
#include "app/mainwnd.h"
#include "app/testapp.h"
#include "platform/host/headless/headless_host.h"
#include "resources/resources.h"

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

inline std::string Hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
    return text;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetHost(&host);
        CreateFont();
        app = std::make_unique<TestApp>("PXApp", ProgramInstance(), nullptr, "", SW_SHOWNORMAL);
        app->InitInstance();
        ASSERT_NE(app->MainWindow, nullptr);
        w = static_cast<TMainWnd*>(app->MainWindow);
        host.pump();
    }
    void TearDown() override {
        app.reset();
        DeleteFonts();
    }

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
        host.command(number);
        host.pump();
    }
    // Paints a pixel of the client surface through a window context.
    void MarkScreen(int x, int y) {
        HDC dc = GetDC(w->HWindow);
        SetPixel(dc, x, y, kSentinel);
        ReleaseDC(w->HWindow, dc);
    }

    HeadlessHost host;
    std::unique_ptr<TestApp> app;
    TMainWnd* w = nullptr;
};
