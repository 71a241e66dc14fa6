#include "cli/render_host.h"

#include <algorithm>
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

// The scroll bars in the desktop's light style, drawn flat: a trough with a line along the
// view, an arrow button at each end and the thumb between them, sized as the desktop sizes it
// (the page step's share of the track, at least as long as the bar is thick). A bar with
// nothing to scroll has grey arrows and no thumb.
constexpr COLORREF kBarEdge = RGB(188, 188, 188);
constexpr COLORREF kTrough = RGB(230, 230, 230);
constexpr COLORREF kButton = RGB(248, 248, 248);
constexpr COLORREF kArrow = RGB(92, 92, 92);
constexpr COLORREF kArrowDisabled = RGB(170, 170, 170);

// Along and across: a bar's own axes, so that one routine draws both kinds.
struct BarPainter {
    BitmapObject& picture;
    const RECT& place;
    bool horizontal;

    void pixel(int along, int across, COLORREF colour) {
        const int x = horizontal ? place.left + along : place.left + across;
        const int y = horizontal ? place.top + across : place.top + along;
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        if (x < place.left || y < place.top || x >= place.right || y >= place.bottom) return;
        picture.row(y)[x] = colour;
    }
    void fill(int along, int along_end, int across, int across_end, COLORREF colour) {
        for (int a = along; a < along_end; ++a)
            for (int c = across; c < across_end; ++c) pixel(a, c, colour);
    }
    // A raised part along..along_end across the whole thickness t, framed in the edge colour.
    void part(int along, int along_end, int t, COLORREF face) {
        fill(along, along_end, 0, t, kBarEdge);
        fill(along + 1, along_end - 1, 1, t - 1, face);
    }
    // A filled triangle pointing toward the start (toward_start) or the end of the bar.
    void arrow(int centre_along, int t, bool toward_start, COLORREF colour) {
        const int half = std::max(1, t / 4);
        for (int i = 0; i <= half; ++i) {
            const int along = centre_along + (toward_start ? i - half / 2 : half / 2 - i);
            fill(along, along + 1, t / 2 - i, t / 2 + i + 1, colour);
        }
    }
};

void DrawScrollBar(BitmapObject& picture, const HeadlessHost::ScrollBar& bar) {
    BarPainter paint{picture, bar.place, bar.horizontal};
    const int length = bar.horizontal ? bar.place.right - bar.place.left
                                      : bar.place.bottom - bar.place.top;
    const int t = bar.horizontal ? bar.place.bottom - bar.place.top
                                 : bar.place.right - bar.place.left;
    if (length <= 0 || t <= 0) return;
    paint.fill(0, length, 0, t, kTrough);
    paint.fill(0, length, 0, 1, kBarEdge);  // the line along the view
    const bool enabled = bar.high > bar.low;
    const COLORREF arrow = enabled ? kArrow : kArrowDisabled;
    paint.part(0, t, t, kButton);
    paint.arrow(t / 2, t, true, arrow);
    paint.part(length - t, length, t, kButton);
    paint.arrow(length - t + t / 2, t, false, arrow);
    const int track = length - 2 * t;
    if (!enabled || track <= 0) return;
    const long range = static_cast<long>(bar.high) - bar.low;
    const long page = std::max(1, bar.page_step);
    const int thumb = static_cast<int>(
        std::clamp(static_cast<long>(track) * page / (range + page), static_cast<long>(t),
                   static_cast<long>(track)));
    const long offset = std::clamp(static_cast<long>(bar.position) - bar.low, 0L, range);
    const int start = t + static_cast<int>((track - thumb) * offset / range);
    paint.part(start, start + thumb, t, kButton);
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
        if (const BitmapObject* shown = surface()) {
            // What a user sees of the client area: the program's surface with the bars over it.
            client_ = *shown;
            for (bool horizontal : {false, true})
                if (const ScrollBar* bar = scroll_bar(horizontal)) DrawScrollBar(client_, *bar);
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

bool RenderHost::shift_click_canvas(int x, int y) {
    pointer_ = client_point(x, y, "a click");
    if (!pointer_) return false;
    mouse(WM_LBUTTONDOWN, pointer_->x, pointer_->y, MK_SHIFT | MK_LBUTTON);
    mouse(WM_LBUTTONUP, pointer_->x, pointer_->y, MK_SHIFT);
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
