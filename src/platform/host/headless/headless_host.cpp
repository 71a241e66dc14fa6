// The host without a screen.

#include "platform/host/headless/headless_host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

// Marked noreturn, so callers such as own and message_box rely on control not coming back and need
// no fallback value of their own.
void HeadlessHost::fail(const std::string& what) {
    // A test that meets a box or a dialog it did not expect must not go on with a made-up
    // answer: it stops here, saying what was asked.
    std::fprintf(stderr, "HeadlessHost: %s\n", what.c_str());
    // abort need not flush open streams, so the message is written out first.
    std::fflush(stderr);
    std::abort();
}

// Matches by address among all bars ever made, destroyed ones included, because records stay in
// bars_ for the host's lifetime.
HeadlessHost::ScrollBar* HeadlessHost::own(HostScrollBar* bar) const {
    // The handles given out are our own records; anything else is a caller's mistake.
    for (const auto& b : bars_)
        if (b.get() == bar) return b.get();
    fail("a scroll bar this host did not make");
}

// The choice outlives the window: create_main_window reads it for each later window, whatever
// outer size that one asks for.
void HeadlessHost::set_client_size(int width, int height) {
    chosen_client_ = RECT{0, 0, width, height};
    if (main_window_exists()) resize(width, height);
}

// ---------------------------------------------------------------------------------------------
// Input

void HeadlessHost::mouse(UINT message, int x, int y, WPARAM keys) {
    // Each coordinate keeps its low 16 bits: (300, 200) packs to 0x00C8012C, and an x of -1
    // becomes a low word of 0xFFFF. Without a live window the input is dropped silently.
    if (main_window_exists()) PostMessage(main_window_, message, keys, MAKELPARAM(x, y));
}

void HeadlessHost::click(int x, int y) {
    mouse(WM_LBUTTONDOWN, x, y);
    mouse(WM_LBUTTONUP, x, y);
}

void HeadlessHost::right_click(int x, int y) {
    mouse(WM_RBUTTONDOWN, x, y);
    mouse(WM_RBUTTONUP, x, y);
}

void HeadlessHost::move_mouse(int x, int y) { mouse(WM_MOUSEMOVE, x, y); }

void HeadlessHost::post_command(int number) {
    // WPARAM is 16 bits wide, so only the low word of number arrives.
    if (main_window_exists()) PostMessage(main_window_, WM_COMMAND, static_cast<WPARAM>(number), 0);
}

void HeadlessHost::scroll_message(bool horizontal, int code, int thumb_position) {
    const ScrollBar* bar = scroll_bar(horizontal);
    if (!bar)
        fail(horizontal ? "no horizontal scroll bar to scroll"
                        : "no vertical scroll bar to scroll");
    // Goes to the window the bar was created with, which need not be the main window. The thumb
    // position fills the whole 32-bit LPARAM, unlike the packed mouse coordinates.
    PostMessage(bar->window, horizontal ? WM_HSCROLL : WM_VSCROLL, static_cast<WPARAM>(code),
                thumb_position);
}

void HeadlessHost::scroll(bool horizontal, int code, int thumb_position) {
    scroll_message(horizontal, code, thumb_position);
    scroll_message(horizontal, SB_ENDSCROLL, 0);
}

void HeadlessHost::resize(int width, int height) {
    // Stored before the notification, so a handler that asks client_rect already sees the new
    // size. The notification is a direct call, not a posted message, so it needs no pump.
    client_ = RECT{0, 0, width, height};
    if (main_window_exists()) HostClientResized(main_window_, width, height);
}

void HeadlessHost::close() {
    if (main_window_exists()) PostMessage(main_window_, WM_CLOSE, 0, 0);
}

// Uses SendMessage because the answer is needed at once. With no window there is nobody to object,
// so the session may end.
bool HeadlessHost::end_session() {
    if (!main_window_exists()) return true;
    bool agreed = SendMessage(main_window_, WM_QUERYENDSESSION, 0, 0) != 0;
    // Checked again because the program may have destroyed its window while handling the query.
    if (agreed && main_window_exists()) SendMessage(main_window_, WM_ENDSESSION, TRUE, 0);
    return agreed;
}

int HeadlessHost::pump() {
    int handled = 0;
    MSG msg;
    while (PeekMessage(&msg)) {
        if (msg.message == WM_QUIT) {
            // The parameter is an unsigned 16-bit word; going through int16_t gives negative exit
            // codes back, so 0xFFFF reads as -1. The quit message is neither dispatched nor
            // counted.
            quit_status_ = static_cast<std::int16_t>(msg.wParam);
            break;
        }
        DispatchMessage(&msg);
        ++handled;
    }
    return handled;
}

// ---------------------------------------------------------------------------------------------
// What the program did

const BitmapObject* HeadlessHost::surface() const {
    return main_window_exists() ? HostSurface(main_window_) : nullptr;
}

COLORREF HeadlessHost::pixel(int x, int y) const {
    const BitmapObject* s = surface();
    // RGB() fills only the low 24 bits, so 0xFFFFFFFF cannot be mistaken for a colour it made.
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return 0xFFFFFFFF;
    return s->row(y)[x];
}

const HeadlessHost::ScrollBar* HeadlessHost::scroll_bar(bool horizontal) const {
    // Takes the first live bar of that direction in order of creation; a destroyed bar is passed
    // over, so its replacement is found.
    for (const auto& b : bars_)
        if (!b->destroyed && b->horizontal == horizontal) return b.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Host

void HeadlessHost::create_main_window(HWND window, const std::string& caption, const RECT& outer,
                                      HMENU menu, HICON icon) {
    main_window_ = window;
    // Clears what belonged to an earlier window, so a second one can follow a destroyed one. The
    // logs and the queued answers carry on.
    destroyed_ = false;
    caption_ = caption;
    outer_ = outer;
    menu_ = menu;
    icon_ = icon;
    show_state_ = -1;
    quit_status_.reset();
    if (chosen_client_) {
        client_ = *chosen_client_;
    } else {
        client_ = RECT{0, 0, outer.right - outer.left - 2 * kFrameSide,
                       outer.bottom - outer.top - kFrameTop - kFrameSide};
    }
}

void HeadlessHost::show_main_window(int show_state) {
    show_state_ = show_state;
    // client_ starts at 0,0, so its right and bottom are the width and height. Hiding only records
    // the state.
    if (main_window_exists() && show_state != SW_HIDE)
        HostClientResized(main_window_, client_.right, client_.bottom);
}

// The handle is kept, so main_window() still returns it; main_window_exists() is what tells that
// the window is gone.
void HeadlessHost::destroy_main_window() { destroyed_ = true; }

RECT HeadlessHost::client_rect() const { return client_; }

void HeadlessHost::present(const BitmapObject&, const RECT& changed) {
    // Only the changed rectangle is logged; the pixels are read through surface().
    presents_.push_back(changed);
}

void HeadlessHost::set_cursor(HCURSOR cursor) {
    cursor_ = cursor;
    // Counts every call, even one that sets the same cursor again.
    ++cursor_changes_;
}

int HeadlessHost::message_box(const std::string& text, const std::string& caption, UINT style) {
    if (box_answers_.empty())
        fail("message box without a scripted answer: caption \"" + caption + "\", text \"" + text +
             "\"");
    int answer = box_answers_.front();
    box_answers_.pop_front();
    boxes_.push_back(MessageBoxRecord{text, caption, style, answer});
    return answer;
}

bool HeadlessHost::file_dialog(FileDialogRequest& request) {
    if (dialog_answers_.empty())
        fail(std::string(request.save ? "save" : "open") + " dialog without a scripted answer");
    std::optional<std::string> answer = dialog_answers_.front();
    dialog_answers_.pop_front();
    // answer_file_dialog and cancel_file_dialog push to both queues, and both are popped here even
    // for a cancel, so each filter stays with its own path.
    const int filter = dialog_filters_.empty() ? 0 : dialog_filters_.front();
    if (!dialog_filters_.empty()) dialog_filters_.pop_front();
    // Logged before the answer is applied, so a cancelled dialog is recorded too, and the record
    // keeps the filter_index the program asked for.
    dialogs_.push_back(request);
    if (!answer) return false;
    request.chosen_path = *answer;
    if (filter > 0) request.filter_index = filter;
    dialogs_.back().chosen_path = *answer;
    return true;
}

bool HeadlessHost::set_clipboard_image(const BitmapObject& picture) {
    if (!clipboard_works_) return false;
    clipboard_.push_back(picture);
    return true;
}

void HeadlessHost::set_status_line(const StatusLine& line) {
    // An empty status_line_ equals nothing, so the first request always counts as a change.
    if (status_line_ && *status_line_ == line) return;
    status_line_ = line;
    ++status_line_changes_;
}

bool HeadlessHost::form_dialog(FormDialogRequest& request) {
    if (form_answers_.empty())
        fail("form dialog '" + request.caption + "' without a scripted answer");
    std::optional<FormAnswer> answer = form_answers_.front();
    form_answers_.pop_front();
    FormDialogRecord record;
    if (answer) {
        // As a user does it: the choice first, then the fields typed over.
        if (answer->choice != request.choice) {
            const int previous = request.choice;
            // Set before the callback, which gets the new choice in the request and the old one
            // beside it. The callback may rewrite the fields, so the typed texts come after it.
            request.choice = answer->choice;
            if (request.choice_changed) request.choice_changed(request, previous);
        }
        // An empty list means "leave the fields alone"; any other count must match exactly, since
        // the loop below indexes fields by it.
        if (!answer->texts.empty() && answer->texts.size() != request.fields.size())
            fail("form dialog '" + request.caption + "' answered with the wrong number of fields");
        for (std::size_t i = 0; i < answer->texts.size(); ++i)
            request.fields[i].text = answer->texts[i];
        if (request.check) record.problems = request.check(request);
        // OK is not offered while something is wrong: the user can only cancel.
        record.accepted = record.problems.empty();
    }
    record.request = request;
    // The record outlives this call, while the callbacks may refer to things that do not, so the
    // kept copy drops them.
    record.request.check = nullptr;
    record.request.choice_changed = nullptr;
    forms_.push_back(std::move(record));
    return forms_.back().accepted;
}

HostScrollBar* HeadlessHost::create_scroll_bar(HWND window, bool horizontal) {
    auto bar = std::make_unique<ScrollBar>();
    bar->window = window;
    bar->horizontal = horizontal;
    // The host owns the record through a unique_ptr, so the handle returned stays valid when bars_
    // grows.
    bars_.push_back(std::move(bar));
    return bars_.back().get();
}

void HeadlessHost::move_scroll_bar(HostScrollBar* bar, int x, int y, int width, int height) {
    own(bar)->place = RECT{x, y, x + width, y + height};
}

void HeadlessHost::set_scroll_bar(HostScrollBar* bar, int low, int high, int position,
                                  int line_step, int page_step) {
    ScrollBar* b = own(bar);
    b->low = low;
    b->high = high;
    b->position = position;
    b->line_step = line_step;
    b->page_step = page_step;
}

// Only marked: the record stays readable and the handle still passes own().
void HeadlessHost::destroy_scroll_bar(HostScrollBar* bar) { own(bar)->destroyed = true; }

bool HeadlessHost::wait_for_input() {
    if (script_.empty()) return false;
    // Taken off the queue before it runs, so the action may call later() or enter a nested wait
    // without being run twice.
    std::function<void()> action = std::move(script_.front());
    script_.pop_front();
    action();
    return true;
}
