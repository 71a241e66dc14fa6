// A readout changes on the screen the moment its value is set, through a context of the
// window, with no paint message in between.

#include <gtest/gtest.h>

#include <string>

#include "canvas.h"
#include "panel/display.h"
#include "platform/host/headless/headless_host.h"
#include "platform/owl/owl.h"

namespace {

class BareWnd : public TWindow {
public:
    BareWnd() : TWindow(nullptr, "Readout") {}
    void Paint(HDC, PAINTSTRUCT&) override { ++paints; }
    int paints = 0;
};

class DisplayWindowTest : public ::testing::Test {
protected:
    DisplayWindowTest() {
        SetHost(&host);
        host.set_client_size(100, 60);
        window = new BareWnd;
        EXPECT_TRUE(window->Create());
        window->Show(SW_SHOWNORMAL);
        host.pump();
        HDC hdc = GetDC(window->HWindow);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) SetPixel(hdc, x, y, paneltest::kSentinel);
        ReleaseDC(window->HWindow, hdc);
        window->paints = 0;
        host.clear_presents();
    }
    ~DisplayWindowTest() override {
        delete window;
        host.pump();
    }

    char at(int x, int y) const { return paneltest::code_of(host.pixel(x, y)); }

    HeadlessHost host;
    BareWnd* window = nullptr;
};

TEST_F(DisplayWindowTest, SetRepaintsOnlyTheDigitsAtOnce) {
    display d;
    d.init(5, 2, 95, 1, 6, "gif", "0");
    d.set(window->HWindow, -12.5f);

    // Shown before any message is handled, and presented by the release of the context.
    ASSERT_FALSE(host.presents().empty());
    const RECT& shown = host.presents().back();
    EXPECT_LE(shown.left, 12);
    EXPECT_GE(shown.right, 73);
    EXPECT_LE(shown.top, 22);
    EXPECT_GE(shown.bottom, 37);
    // The cells, from the first at x 12 to the last ending at x 72, rows 22..36.
    EXPECT_EQ(at(12, 22), 'b');
    EXPECT_EQ(at(72, 36), 'b');
    EXPECT_EQ(at(12 + 4, 29), '#');  // sign place: minus
    EXPECT_EQ(at(42 + 6, 26), '#');  // 1
    EXPECT_EQ(at(52 + 8, 34), '#');  // the point on the 2
    EXPECT_EQ(at(62 + 4, 24), '#');  // 5: top bar
    // Neither frame nor the label place is touched.
    EXPECT_EQ(at(5, 10), '.');   // outer frame
    EXPECT_EQ(at(10, 25), '.');  // sunken frame
    EXPECT_EQ(at(40, 10), '.');  // label place
    EXPECT_EQ(at(73, 25), '.');
    EXPECT_EQ(at(40, 37), '.');

    // Nothing was invalidated: no paint follows.
    host.pump();
    EXPECT_EQ(window->paints, 0);

    // A later paint of the whole instrument shows the same value again.
    HDC hdc = GetDC(window->HWindow);
    d.draw(hdc);
    ReleaseDC(window->HWindow, hdc);
    EXPECT_EQ(at(12 + 4, 29), '#');
    EXPECT_EQ(at(52 + 8, 34), '#');
    EXPECT_EQ(at(5, 10), '#');
}

}  // namespace
