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

// The whole number a readout shows, or -1 when it shows anything else (a sign, a point, an
// exponent, nothing).
int ShownWholeNumber(const display& readout) {
    if (readout.ndig < 2 || readout.point >= 0 || readout.sym[0] != -2) return -1;
    int value = 0;
    bool any = false;
    for (int i = 1; i < readout.ndig; ++i) {
        const int symbol = readout.sym[i];
        if (symbol == -2 && !any) continue;  // leading blanks
        if (symbol < 0 || symbol > 9) return -1;
        value = value * 10 + symbol;
        any = true;
    }
    return any ? value : -1;
}

constexpr int kBarWidth = 40;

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

bool RenderHost::file_dialog(FileDialogRequest&) {
    fail("the program asked for a file name, which the command line cannot give");
    return false;
}

void RenderHost::command(int number) {
    in_command_ = true;
    SendMessage(main_window(), WM_COMMAND, static_cast<WPARAM>(number), 0);
    in_command_ = false;
    clear_progress();
}

void RenderHost::present(const BitmapObject& surface, const RECT& changed) {
    HeadlessHost::present(surface, changed);
    if (progress_to_ == nullptr || !in_command_ || !main_window_exists()) return;
    // A command shows 0 before its first step and again when it is done: the bar shows the
    // steps in between and goes when the command returns.
    const int percent = ShownWholeNumber(window().Disp[6]);
    if (percent < 1 || percent > 100 || percent == progress_shown_) return;
    draw_progress(percent);
}

void RenderHost::draw_progress(int percent) {
    const int filled = percent * kBarWidth / 100;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    std::fprintf(progress_to_, "\rpoltrax: [%s] %3d%%", bar.c_str(), percent);
    std::fflush(progress_to_);
    progress_shown_ = percent;
}

void RenderHost::clear_progress() {
    if (progress_to_ == nullptr || progress_shown_ < 0) return;
    // Over the bar with blanks, so that what follows starts on a clean line.
    std::fprintf(progress_to_, "\r%*s\r", kBarWidth + 16, "");
    std::fflush(progress_to_);
    progress_shown_ = -1;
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
