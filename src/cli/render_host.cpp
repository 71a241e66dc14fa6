#include "cli/render_host.h"

#include <cstdint>
#include <limits>

#include "app/mainwnd.h"

namespace {

// A box's text as one line of a message.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

bool FitsWord(int value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

RenderHost::RenderHost(std::vector<PlannedAction> plan) : plan_(std::move(plan)) {}

TMainWnd& RenderHost::window() {
    return *static_cast<TMainWnd*>(GetApplicationObject()->MainWindow);
}

bool RenderHost::wait_for_input() {
    if (closing_) return false;  // the window would not close: nothing more can come
    if (!main_window_exists()) return false;
    if (failure_.empty() && next_ < plan_.size()) {
        const PlannedAction& step = plan_[next_++];
        // Its messages are queued; the loop comes back once they are handled.
        if (step.action->play(*this, step.arguments)) return true;
    }
    if (failure_.empty()) {
        const TMainWnd& w = window();
        canvas_ = *w.MemBitmap;
        if (const BitmapObject* shown = surface()) client_ = *shown;
        finished_ = true;
    }
    close_window();
    return true;
}

void RenderHost::close_window() {
    closing_ = true;
    PostMessage(main_window(), WM_CLOSE, 0, 0);
}

int RenderHost::message_box(const std::string& text, const std::string&, UINT style) {
    if (closing_) return IDYES;  // "do you want to end?", asked because this host closes
    // Any other box is the program refusing what an action asked: the run stops with its text.
    fail(OneLine(text));
    if ((style & 0x000F) == MB_YESNO) return IDNO;
    if ((style & 0x000F) == MB_OKCANCEL) return IDCANCEL;
    return IDOK;
}

bool RenderHost::file_dialog(FileDialogRequest&) {
    fail("the program asked for a file name, which the command line cannot give");
    return false;
}

void RenderHost::command(int number) {
    SendMessage(main_window(), WM_COMMAND, static_cast<WPARAM>(number), 0);
}

bool RenderHost::click_canvas(int x, int y) {
    const TMainWnd& w = window();
    int cx = x + PANEL_WIDTH - w.ScrollX;
    int cy = y - w.ScrollY;
    if (!FitsWord(cx) || !FitsWord(cy)) {
        fail("canvas point (" + std::to_string(x) + ", " + std::to_string(y) +
             ") lies too far from the view for a click to reach it");
        return false;
    }
    click(cx, cy);
    return true;
}

void RenderHost::fail(const std::string& reason) {
    if (failure_.empty()) failure_ = reason;
}
