#pragma once
// A host without a screen, for the whole-program tests and the command-line renderer.
//
// How a test drives it:
//   HeadlessHost host;              // client 632 x 434 for an outer 640 x 480 (see below)
//   SetHost(&host);
//   ... make the window (TApplication::Run, or the window object's Create and Show) ...
//   host.answer_message_box(IDYES);  // answers are taken in order; a box or dialog with no
//   host.answer_file_dialog(path);   // answer left prints what it asked and aborts the test
//   host.click(300, 200);            // input is posted at once, as messages ...
//   host.pump();                     // ... and dispatched, with the paints that follow
//   host.surface();                  // the client area's pixels
// For Run, input can also be scripted: each later() action runs when the loop waits for
// input; when none is left, Run returns with the main window still there.
//
// The client size follows from the outer size by a fixed frame: 4 pixels each side and at the
// bottom, 42 at the top (border, caption and menu bar), so 640 x 480 gives 632 x 434.
// set_client_size chooses it instead.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/host.h"

class HeadlessHost : public Host {
public:
    static constexpr int kFrameSide = 4;
    static constexpr int kFrameTop = 42;

    // What the host keeps of one scroll bar.
    struct ScrollBar : HostScrollBar {
        HWND window = nullptr;
        bool horizontal = false;
        RECT place{};
        int low = 0;
        int high = 0;
        int position = 0;
        int line_step = 0;
        int page_step = 0;
        bool destroyed = false;
    };

    struct MessageBoxRecord {
        std::string text;
        std::string caption;
        UINT style = 0;
        int answer = 0;
    };

    HeadlessHost();
    ~HeadlessHost() override;

    // --- set-up ------------------------------------------------------------------------------
    // The client size the next main window gets (and, once it exists, a resize to it).
    void set_client_size(int width, int height);
    void set_scroll_bar_thickness(int thickness) { thickness_ = thickness; }
    void answer_message_box(int button) { box_answers_.push_back(button); }
    void answer_file_dialog(const std::string& path) { answer_file_dialog(path, 0); }
    // The answer with the type (1 the first pair of the filters) chosen too; 0 keeps the one
    // the program chose.
    void answer_file_dialog(const std::string& path, int filter_index) {
        dialog_answers_.emplace_back(path);
        dialog_filters_.push_back(filter_index);
    }
    void cancel_file_dialog() {
        dialog_answers_.emplace_back(std::nullopt);
        dialog_filters_.push_back(0);
    }
    // Whether pictures put on the clipboard are taken (they are unless told otherwise).
    void set_clipboard_works(bool works) { clipboard_works_ = works; }
    // Answers the next form dialog with these field texts, typed after choosing the choice; with
    // no texts, the fields are left as the dialog shows them after the choice.
    void answer_form_dialog(std::vector<std::string> texts, int choice = 0) {
        form_answers_.push_back(FormAnswer{std::move(texts), choice});
    }
    void cancel_form_dialog() { form_answers_.push_back(std::nullopt); }
    // Input for a running loop: each action runs when the loop has nothing left to do.
    void later(std::function<void()> action) { script_.push_back(std::move(action)); }

    // --- input, posted at once -----------------------------------------------------------------
    void mouse(UINT message, int x, int y, WPARAM keys = 0);
    void click(int x, int y);        // left button down and up
    void right_click(int x, int y);  // right button down and up
    void move_mouse(int x, int y);
    void post_command(int number);  // a menu item chosen: WM_COMMAND, posted
    // One action of a scroll bar: the code (with the thumb's position for the thumb codes),
    // then the end of the action.
    void scroll(bool horizontal, int code, int thumb_position = 0);
    // A single scroll message, for an action in progress.
    void scroll_message(bool horizontal, int code, int thumb_position = 0);
    void resize(int width, int height);  // the user resized the frame: client size
    void close();                        // the close box
    // The desktop's session ends: asks the program; when it agrees, ends it. Returns the answer.
    bool end_session();
    // Dispatches every message waiting, and the paints that follow, until none is left; stops
    // at the quit message (quit_status then holds its parameter). Returns the number handled.
    int pump();

    // --- what the program did --------------------------------------------------------------
    HWND main_window() const { return main_window_; }
    bool main_window_exists() const { return main_window_ != nullptr && !destroyed_; }
    const BitmapObject* surface() const;
    COLORREF pixel(int x, int y) const;  // 0xFFFFFFFF outside the surface
    const std::string& caption() const { return caption_; }
    RECT outer_rect() const { return outer_; }
    HMENU menu() const { return menu_; }
    HICON icon() const { return icon_; }
    int show_state() const { return show_state_; }
    bool destroyed() const { return destroyed_; }
    HCURSOR cursor() const { return cursor_; }
    int cursor_changes() const { return cursor_changes_; }
    const std::vector<RECT>& presents() const { return presents_; }
    void clear_presents() { presents_.clear(); }
    const std::vector<MessageBoxRecord>& message_boxes() const { return boxes_; }
    const std::vector<FileDialogRequest>& file_dialogs() const { return dialogs_; }
    // Every picture the clipboard took, in order; the last is what a paste would give.
    const std::vector<BitmapObject>& clipboard_images() const { return clipboard_; }
    // Every print asked for: the picture and its caption; each was cancelled.
    struct PrintRecord {
        VectorPicture picture;
        std::string caption;
    };
    const std::vector<PrintRecord>& prints() const { return prints_; }
    // Every zoom asked for, as asked; the headless host stays at 1.
    const std::vector<int>& zoom_requests() const { return zoom_requests_; }
    const ScrollBar* scroll_bar(bool horizontal) const;
    // The status line as last asked for (nothing before the first request), how many requests
    // changed it, and the mark over the surface.
    const std::optional<StatusLine>& status_line() const { return status_line_; }
    int status_line_changes() const { return status_line_changes_; }
    const ClientMark& client_mark() const { return mark_; }
    // Every form dialog shown, as the answer left it, with what its check found then.
    struct FormDialogRecord {
        FormDialogRequest request;
        std::vector<std::string> problems;
        bool accepted = false;
    };
    const std::vector<FormDialogRecord>& form_dialogs() const { return forms_; }
    std::optional<int> quit_status() const { return quit_status_; }
    std::size_t unanswered_message_boxes() const { return box_answers_.size(); }

    // --- Host --------------------------------------------------------------------------------
    void create_main_window(HWND window, const std::string& caption, const RECT& outer, HMENU menu,
                            HICON icon) override;
    void show_main_window(int show_state) override;
    void destroy_main_window() override;
    RECT client_rect() const override;
    void present(const BitmapObject& surface, const RECT& changed) override;
    void set_cursor(HCURSOR cursor) override;
    int message_box(const std::string& text, const std::string& caption, UINT style) override;
    bool file_dialog(FileDialogRequest& request) override;
    bool set_clipboard_image(const BitmapObject& picture) override;
    bool print_picture(const VectorPicture& picture, const std::string& caption) override {
        prints_.push_back({picture, caption});
        return false;
    }
    void set_zoom(int factor) override { zoom_requests_.push_back(factor); }
    void set_status_line(const StatusLine& line) override;
    void set_client_mark(const ClientMark& mark) override { mark_ = mark; }
    bool form_dialog(FormDialogRequest& request) override;
    HostScrollBar* create_scroll_bar(HWND bar, bool horizontal) override;
    void move_scroll_bar(HostScrollBar* bar, int x, int y, int width, int height) override;
    void set_scroll_bar(HostScrollBar* bar, int low, int high, int position, int line_step,
                        int page_step) override;
    void destroy_scroll_bar(HostScrollBar* bar) override;
    int scroll_bar_thickness() const override { return thickness_; }
    bool wait_for_input() override;
    void keep_alive() override { ++kept_alive_; }
    // How often the program asked to be kept alive while it waited inside a handler.
    int kept_alive() const { return kept_alive_; }

private:
    ScrollBar* own(HostScrollBar* bar) const;
    [[noreturn]] static void fail(const std::string& what);

    HWND main_window_ = nullptr;
    int kept_alive_ = 0;
    bool destroyed_ = false;
    std::string caption_;
    RECT outer_{};
    HMENU menu_ = nullptr;
    HICON icon_ = nullptr;
    int show_state_ = -1;
    std::optional<RECT> chosen_client_;
    RECT client_{};
    int thickness_ = 16;
    HCURSOR cursor_ = nullptr;
    int cursor_changes_ = 0;
    std::vector<RECT> presents_;
    std::deque<int> box_answers_;
    std::deque<std::optional<std::string>> dialog_answers_;
    std::deque<int> dialog_filters_;
    std::vector<PrintRecord> prints_;
    std::vector<int> zoom_requests_;
    std::vector<MessageBoxRecord> boxes_;
    std::vector<FileDialogRequest> dialogs_;
    bool clipboard_works_ = true;
    std::vector<BitmapObject> clipboard_;
    std::vector<std::unique_ptr<ScrollBar>> bars_;
    std::deque<std::function<void()>> script_;
    std::optional<int> quit_status_;
    std::optional<StatusLine> status_line_;
    int status_line_changes_ = 0;
    ClientMark mark_;
    struct FormAnswer {
        std::vector<std::string> texts;
        int choice = 0;
    };
    std::deque<std::optional<FormAnswer>> form_answers_;
    std::vector<FormDialogRecord> forms_;
};
