#pragma once
// A small window class with a response table, on the headless host, for the window-layer tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/owl/owl.h"

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kSentinel = RGB(0xEE, 0x11, 0xEE);

// The handlers write what they saw into log, so tests can check order and parameters.
class TestWnd : public TWindow {
public:
    TestWnd(std::vector<std::string>& log, bool* destroyed = nullptr)
        : TWindow(nullptr, "Test window"), log_(log), destroyed_(destroyed) {}
    ~TestWnd() override {
        log_.push_back("destroyed");
        if (destroyed_) *destroyed_ = true;
    }

    static const ResponseEntry<TestWnd> table[];
    bool DispatchResponse(ResponseKey key, RTMessage msg) override;

    void SetupWindow() override {
        TWindow::SetupWindow();
        log_.push_back("setup");
    }
    // Paints every client pixel in ink; the layer's clip decides which of them land.
    void Paint(HDC hdc, PAINTSTRUCT& paint) override {
        ++paints;
        last_paint = paint.rcPaint;
        log_.push_back("paint");
        RECT client;
        GetClientRect(HWindow, &client);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) SetPixel(hdc, x, y, kInk);
    }
    BOOL CanClose() override {
        log_.push_back("can-close?");
        return MessageBox(HWindow, "Close?", "Test", MB_YESNO | MB_ICONQUESTION) == IDYES;
    }

    void WMLButtonDown(RTMessage msg) {
        log_.push_back("down " + std::to_string(static_cast<short>(msg.LP_Lo())) + "," +
                       std::to_string(static_cast<short>(msg.LP_Hi())));
    }
    void WMLButtonDownAgain(RTMessage) { log_.push_back("second entry"); }
    void WMSize(RTMessage msg) override {
        TWindow::WMSize(msg);
        log_.push_back("size " + std::to_string(msg.LP_Lo()) + "x" + std::to_string(msg.LP_Hi()));
    }
    // Takes the tool commands itself and leaves the rest to the default handling, as the
    // program's main window does.
    void WMCommand(RTMessage msg) override {
        if (msg.WParam == 50) {
            log_.push_back("own 50");
        } else {
            TWindow::WMCommand(msg);
        }
        log_.push_back("after command " + std::to_string(msg.WParam));
    }
    void CMSeven(RTMessage) { log_.push_back("command 7"); }
    void CMQuit(RTMessage) {
        CloseWindow();
        // Handlers go on after closing: the object must still be there.
        InvalidateRect(HWindow, nullptr, FALSE);
        log_.push_back("quit handler end");
    }
    void HandleChild7(RTMessage) { log_.push_back("child 7"); }
    void HandleBar(RTMessage msg) {
        log_.push_back("bar end " + std::to_string(msg.WParam));
        bar_positions.push_back(bar ? bar->GetPosition() : -1);
    }

    TScrollBar* bar = nullptr;
    std::vector<int> bar_positions;
    int paints = 0;
    RECT last_paint{};

private:
    std::vector<std::string>& log_;
    bool* destroyed_;
};

// Every test starts with a fresh host and ends with no window left, since the window layer's
// state lives for the whole process.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() { SetHost(&host); }
    ~WindowTest() override {
        delete window;
        host.pump();
    }

    // A window of width x height client pixels, made and shown, its first messages handled.
    TestWnd* MakeWindow(int width, int height) {
        host.set_client_size(width, height);
        window = new TestWnd(log, &destroyed);
        EXPECT_TRUE(window->Create());
        window->Show(SW_SHOWNORMAL);
        host.pump();
        return window;
    }

    // The surface as rows of '#' ink, '.' window white and 'o' sentinel ('?' anything else).
    std::vector<std::string> Map() const {
        std::vector<std::string> rows;
        const BitmapObject* s = host.surface();
        for (int y = 0; s && y < s->height; ++y) {
            std::string row;
            for (int x = 0; x < s->width; ++x) {
                COLORREF c = s->row(y)[x];
                row += c == kInk ? '#' : c == RGB(255, 255, 255) ? '.' : c == kSentinel ? 'o' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Fills the client area with the sentinel through a window context, as a handler would.
    void FillSentinel() {
        HDC hdc = GetDC(window->HWindow);
        RECT client;
        GetClientRect(window->HWindow, &client);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) SetPixel(hdc, x, y, kSentinel);
        ReleaseDC(window->HWindow, hdc);
    }

    HeadlessHost host;
    std::vector<std::string> log;
    TestWnd* window = nullptr;
    bool destroyed = false;
};

inline std::string Join(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += r + "\n";
    return s;
}

#define EXPECT_MAP(have, ...)                                                          \
    do {                                                                               \
        std::vector<std::string> want_ = {__VA_ARGS__};                                \
        EXPECT_EQ(have, want_) << "have:\n" << Join(have) << "want:\n" << Join(want_); \
    } while (0)
