#pragma once
// The host of a command-line run: the headless host, with the run's actions as its input.
// Each time the program's message loop runs dry (every message handled, every paint done), the
// next action is played; after the last one the pictures are taken and the window is closed
// the way a user closes it, so the program ends through its own shutdown.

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

    // After the run: why it stopped early (empty when it did not), whether every action was
    // played and the pictures taken, and the pictures.
    const std::string& failure() const { return failure_; }
    bool finished() const { return finished_; }
    const BitmapObject& canvas() const { return canvas_; }
    const BitmapObject& client() const { return client_; }
    // The lines the actions asked to print, in order.
    const std::vector<std::string>& printed() const { return printed_; }

    bool wait_for_input() override;
    int message_box(const std::string& text, const std::string& caption, UINT style) override;
    bool file_dialog(FileDialogRequest& request) override;

private:
    // ActionTarget
    TMainWnd& window() override;
    void command(int number) override;
    bool click_canvas(int x, int y) override;
    bool move_canvas(int x, int y) override;
    bool click_pointer() override;
    bool right_press_canvas(int x, int y) override;
    void print(const std::string& line) override { printed_.push_back(line); }
    void choose_file(const std::string& path) override;
    void fail(const std::string& reason) override;

    void close_window();
    // The client point over a canvas point, or nothing (the run failed) when it does not fit
    // a mouse message.
    std::optional<POINT> client_point(int x, int y, const char* what);

    std::vector<PlannedAction> plan_;
    std::size_t next_ = 0;
    std::optional<std::string> chosen_file_;
    std::string failure_;
    bool finished_ = false;
    bool closing_ = false;
    BitmapObject canvas_;
    BitmapObject client_;
    std::vector<std::string> printed_;
    std::optional<POINT> pointer_;  // where the last mouse action left the pointer
};
