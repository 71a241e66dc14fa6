#pragma once
// The host of a command-line run: the headless host, with the run's actions as its input.
// Each time the program's message loop runs dry (every message handled, every paint done), the
// next action is played; after the last one the pictures are taken and the window is closed
// the way a user closes it, so the program ends through its own shutdown.
//
// An action's menu commands are posted as the desktop's menu posts them, and the program's loop
// dispatches them with the rest of its input. A long command (the automatic field lines, the
// potential map) reports its progress on the window's progress readout. When asked to, the host
// follows that readout while the loop dispatches a command, reading it each time the program
// shows something, and draws it as a bar on a terminal.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/actions.h"
#include "platform/host/headless/headless_host.h"

struct PlannedAction {
    const ActionEntry* action;
    ActionArguments arguments;
};

class RenderHost : public HeadlessHost, private ActionTarget {
public:
    explicit RenderHost(std::vector<PlannedAction> plan);

    // Draws the progress bar on this terminal; null (the default) draws none.
    void show_progress_on(std::FILE* terminal) { progress_to_ = terminal; }

    // After the run: why it stopped early (empty when it did not), whether every action was
    // played and the pictures taken, and the pictures.
    const std::string& failure() const { return failure_; }
    bool finished() const { return finished_; }
    const BitmapObject& canvas() const { return canvas_; }
    const BitmapObject& client() const { return client_; }
    // The canvas as the figures that drew it.
    const VectorPicture& canvas_figures() const { return canvas_figures_; }
    // The lines the actions asked to print, in order.
    const std::vector<std::string>& printed() const { return printed_; }

    bool wait_for_input() override;
    void present(const BitmapObject& surface, const RECT& changed) override;
    int message_box(const std::string& text, const std::string& caption, UINT style) override;
    bool file_dialog(FileDialogRequest& request) override;
    void dispatching(const MSG& msg) override;
    void dispatched(const MSG& msg) override;

private:
    // ActionTarget
    TMainWnd& window() override;
    void choose_menu_command(int number, std::function<void(TMainWnd&)> then) override;
    bool click_canvas(int x, int y) override;
    bool shift_click_canvas(int x, int y) override;
    bool move_canvas(int x, int y) override;
    bool click_pointer() override;
    bool right_press_canvas(int x, int y) override;
    bool drag_canvas(int x0, int y0, int x1, int y1) override;
    void print(const std::string& line) override { printed_.push_back(line); }
    void choose_file(const std::string& path) override;
    void fail(const std::string& reason) override;

    void close_window();
    // The client point over a canvas point, or nothing (the run failed) when it does not fit
    // a mouse message.
    std::optional<POINT> client_point(int x, int y, const char* what);
    void draw_progress(int percent);
    void clear_progress();

    std::vector<PlannedAction> plan_;
    std::size_t next_ = 0;
    std::optional<std::string> chosen_file_;
    std::string failure_;
    bool finished_ = false;
    bool closing_ = false;
    BitmapObject canvas_;
    VectorPicture canvas_figures_;
    BitmapObject client_;
    std::vector<std::string> printed_;
    std::optional<POINT> pointer_;  // where the last mouse action left the pointer
    std::FILE* progress_to_ = nullptr;
    bool in_command_ = false;  // the loop is dispatching a menu command
    std::function<void(TMainWnd&)> after_command_;
    int progress_shown_ = -1;  // the percent on the bar, -1 while there is none
};
