#include "cli/render_host.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/mainwnd.h"
#include "base/i18n.h"
#include "files/file_messages.h"
#include "platform/host/scroll_bar_picture.h"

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

constexpr int kBarWidth = 40;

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
        GdiRecordedPicture(w.MemDC, &canvas_figures_);
        if (const BitmapObject* shown = surface()) {
            // What a user sees of the client area: the program's surface with the bars over it.
            client_ = *shown;
            for (bool horizontal : {false, true})
                if (const ScrollBar* bar = scroll_bar(horizontal))
                    DrawScrollBarPicture(client_, {bar->place, bar->horizontal, bar->low, bar->high,
                                                   bar->position, bar->page_step});
        }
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
    // There is no screen: what the window says of the charges on it is said of those placed.
    std::string told = text;
    const std::string screen = ScreenUnchanged();
    if (const std::size_t at = told.find(screen); at != std::string::npos)
        told.replace(at, screen.size(), PlacedUnchanged());
    fail(OneLine(told));
    if ((style & 0x000F) == MB_YESNO) return IDNO;
    if ((style & 0x000F) == MB_OKCANCEL) return IDCANCEL;
    return IDOK;
}

bool RenderHost::file_dialog(FileDialogRequest& request) {
    if (!chosen_file_) {
        fail(TrEn("the program asked for a file name, which the command line cannot give"));
        return false;
    }
    // The program's saves are held by the command line until the run has succeeded, and its
    // loads read what the run saved under that name.
    request.chosen_path = *chosen_file_;
    chosen_file_.reset();
    return true;
}

void RenderHost::choose_file(const std::string& path) { chosen_file_ = path; }

void RenderHost::choose_menu_command(int number, std::function<void(TMainWnd&)> then) {
    post_command(number);
    after_command_ = std::move(then);
}

void RenderHost::dispatching(const MSG& msg) {
    if (msg.message == WM_COMMAND && msg.hwnd == main_window()) in_command_ = true;
}

void RenderHost::dispatched(const MSG& msg) {
    if (msg.message != WM_COMMAND || msg.hwnd != main_window()) return;
    in_command_ = false;
    clear_progress();
    if (!after_command_) return;
    std::function<void(TMainWnd&)> then = std::move(after_command_);
    after_command_ = nullptr;
    if (main_window_exists()) then(window());
}

void RenderHost::present(const BitmapObject& surface, const RECT& changed) {
    HeadlessHost::present(surface, changed);
    if (progress_to_ == nullptr || !in_command_ || !main_window_exists()) return;
    // A command shows 0 before its first step and again when it is done: the bar shows the
    // steps in between and goes when the command returns.
    const int percent = window().Disp[READOUT_PROGRESS].shown_whole_number();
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

// what holds %1 and %2 for the point's x and y.
std::optional<POINT> RenderHost::client_point(int x, int y, const char* what) {
    const TMainWnd& w = window();
    int cx = x + PANEL_WIDTH - w.ScrollX;
    int cy = y - w.ScrollY;
    if (!FitsWord(cx) || !FitsWord(cy)) {
        fail(Fill(what, x, y));
        return std::nullopt;
    }
    return POINT{cx, cy};
}

bool RenderHost::click_canvas(int x, int y) {
    pointer_ = client_point(
        x, y, TrEn("canvas point (%1, %2) lies too far from the view for a click to reach it"));
    if (!pointer_) return false;
    click(pointer_->x, pointer_->y);
    return true;
}

bool RenderHost::drag_canvas(int x0, int y0, int x1, int y1) {
    const std::optional<POINT> from = client_point(x0, y0, "the drag");
    if (!from) return false;
    pointer_ = client_point(x1, y1, "the drag");
    if (!pointer_) return false;
    mouse(WM_LBUTTONDOWN, from->x, from->y);
    move_mouse(pointer_->x, pointer_->y);
    mouse(WM_LBUTTONUP, pointer_->x, pointer_->y);
    return true;
}

bool RenderHost::shift_click_canvas(int x, int y) {
    pointer_ = client_point(
        x, y, TrEn("canvas point (%1, %2) lies too far from the view for a click to reach it"));
    if (!pointer_) return false;
    mouse(WM_LBUTTONDOWN, pointer_->x, pointer_->y, MK_SHIFT | MK_LBUTTON);
    mouse(WM_LBUTTONUP, pointer_->x, pointer_->y, MK_SHIFT);
    return true;
}

bool RenderHost::move_canvas(int x, int y) {
    pointer_ = client_point(
        x, y, TrEn("canvas point (%1, %2) lies too far from the view for the pointer to reach it"));
    if (!pointer_) return false;
    move_mouse(pointer_->x, pointer_->y);
    return true;
}

bool RenderHost::click_pointer() {
    if (!pointer_) {
        fail(Fill(TrEn("%1 clicks where the pointer is, but no action has put it anywhere yet"),
                  "--stamp"));
        return false;
    }
    click(pointer_->x, pointer_->y);
    return true;
}

bool RenderHost::right_press_canvas(int x, int y) {
    pointer_ = client_point(
        x, y, TrEn("canvas point (%1, %2) lies too far from the view for a click to reach it"));
    if (!pointer_) return false;
    // Let go outside the window: no release reaches the program, so the readouts stay.
    mouse(WM_RBUTTONDOWN, pointer_->x, pointer_->y);
    return true;
}

void RenderHost::fail(const std::string& reason) {
    if (failure_.empty()) failure_ = reason;
}
