#pragma once
// The host of a command-line run: the headless host, with the run's actions as its input.
// Each time the program's message loop runs dry (every message handled, every paint done), the
// next action is played; after the last one the pictures are taken and the window is closed
// the way a user closes it, so the program ends through its own shutdown.
//
// A long command (the automatic field lines, the potential map) reports its progress on the
// window's progress readout. When asked to, the host follows that readout while a command runs,
// reading it each time the program shows something, and draws it as a bar on a terminal.

#include <cstdio>
#include <filesystem>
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

    // The working folder to go back to once the program has read its pictures at start-up.
    void return_to(const std::filesystem::path& folder) { home_ = folder; }
    void go_home();
    // Draws the progress bar on this terminal; null (the default) draws none.
    void show_progress_on(std::FILE* terminal) { progress_to_ = terminal; }

    // After the run: why it stopped early (empty when it did not), whether every action was
    // played and the pictures taken, and the pictures.
    const std::string& failure() const { return failure_; }
    bool finished() const { return finished_; }
    const BitmapObject& canvas() const { return canvas_; }
    const BitmapObject& client() const { return client_; }

    bool wait_for_input() override;
    void present(const BitmapObject& surface, const RECT& changed) override;
    int message_box(const std::string& text, const std::string& caption, UINT style) override;
    bool file_dialog(FileDialogRequest& request) override;

private:
    // ActionTarget
    TMainWnd& window() override;
    void command(int number) override;
    bool click_canvas(int x, int y) override;
    void fail(const std::string& reason) override;

    void close_window();
    void draw_progress(int percent);
    void clear_progress();

    std::vector<PlannedAction> plan_;
    std::size_t next_ = 0;
    std::optional<std::filesystem::path> home_;
    std::string failure_;
    bool finished_ = false;
    bool closing_ = false;
    BitmapObject canvas_;
    BitmapObject client_;
    std::FILE* progress_to_ = nullptr;
    bool in_command_ = false;
    int progress_shown_ = -1;  // the percent on the bar, -1 while there is none
};
