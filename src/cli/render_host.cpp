#include "cli/render_host.h"

#include <unistd.h>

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

void RenderHost::go_home() {
    if (home_) {
        if (::chdir(home_->c_str()) != 0 && failure_.empty())
            failure_ = "cannot return to the folder " + home_->string();
        home_.reset();
    }
}

TMainWnd& RenderHost::window() {
    return *static_cast<TMainWnd*>(GetApplicationObject()->MainWindow);
}

bool RenderHost::wait_for_input() {
    // The pictures have been read by now: relative names of the actions mean the caller's.
    go_home();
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

bool RenderHost::file_dialog(FileDialogRequest& request) {
    if (!chosen_file_) {
        fail("the program asked for a file name, which the command line cannot give");
        return false;
    }
    request.chosen_path = *chosen_file_;
    chosen_file_.reset();
    return true;
}

void RenderHost::choose_file(const std::string& path) { chosen_file_ = path; }

void RenderHost::command(int number) {
    SendMessage(main_window(), WM_COMMAND, static_cast<WPARAM>(number), 0);
}

std::optional<POINT> RenderHost::client_point(int x, int y, const char* what) {
    const TMainWnd& w = window();
    int cx = x + PANEL_WIDTH - w.ScrollX;
    int cy = y - w.ScrollY;
    if (!FitsWord(cx) || !FitsWord(cy)) {
        fail("canvas point (" + std::to_string(x) + ", " + std::to_string(y) +
             ") lies too far from the view for " + what + " to reach it");
        return std::nullopt;
    }
    return POINT{cx, cy};
}

bool RenderHost::click_canvas(int x, int y) {
    pointer_ = client_point(x, y, "a click");
    if (!pointer_) return false;
    click(pointer_->x, pointer_->y);
    return true;
}

bool RenderHost::move_canvas(int x, int y) {
    pointer_ = client_point(x, y, "the pointer");
    if (!pointer_) return false;
    move_mouse(pointer_->x, pointer_->y);
    return true;
}

bool RenderHost::click_pointer() {
    if (!pointer_) {
        fail("--stamp clicks where the pointer is, but no action has put it anywhere yet");
        return false;
    }
    click(pointer_->x, pointer_->y);
    return true;
}

bool RenderHost::right_press_canvas(int x, int y) {
    pointer_ = client_point(x, y, "a click");
    if (!pointer_) return false;
    // Let go outside the window: no release reaches the program, so the readouts stay.
    mouse(WM_RBUTTONDOWN, pointer_->x, pointer_->y);
    return true;
}

void RenderHost::fail(const std::string& reason) {
    if (failure_.empty()) failure_ = reason;
}
