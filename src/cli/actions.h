#pragma once
// What the command line can ask of the main window. Each action is one entry of the table in
// actions.cpp: its option, how its argument is read, and the clicks and commands it plays.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"

class TMainWnd;

// The values an action's argument was read into.
struct ActionArguments {
    std::vector<int> numbers;
    std::string path;  // a file name, made absolute when it was read
};

// What an action may do to the window while it plays. Everything goes through the window's own
// messages, so the program's handlers do the work exactly as for a user's hand.
class ActionTarget {
public:
    virtual ~ActionTarget() = default;
    virtual TMainWnd& window() = 0;
    // A menu command, posted as the desktop's menu posts it and handled by the program's loop
    // in its turn; then, when given, runs on the window as soon as the command is handled,
    // before anything queued after it.
    virtual void choose_menu_command(int number, std::function<void(TMainWnd&)> then = nullptr) = 0;
    // A left click at the client point over canvas point (x, y), queued; false (with the reason
    // given to fail) when that client point cannot be put into a mouse message.
    virtual bool click_canvas(int x, int y) = 0;
    // The same click with Shift held, which sets or takes away the reference point.
    virtual bool shift_click_canvas(int x, int y) = 0;
    // A pointer move to the client point over canvas point (x, y), queued; false as above.
    virtual bool move_canvas(int x, int y) = 0;
    // A left click where the pointer was last put, queued; false (with the reason given to
    // fail) when no action has put it anywhere yet.
    virtual bool click_pointer() = 0;
    // The right button pressed at the client point over canvas point (x, y), queued, and let go
    // outside the window, where the program does not hear it; false as for click_canvas.
    virtual bool right_press_canvas(int x, int y) = 0;
    // The left button pressed at the client point over canvas point (x0, y0), the pointer
    // moved to the one over (x1, y1) and the button let go there, queued; false as above.
    virtual bool drag_canvas(int x0, int y0, int x1, int y1) = 0;
    // A line for standard output, written once the pictures are.
    virtual void print(const std::string& line) = 0;
    // The full path that the program's next file dialog is answered with.
    virtual void choose_file(const std::string& path) = 0;
    // Stops the run: the reason is shown on standard error and nothing is written.
    virtual void fail(const std::string& reason) = 0;
};

struct ActionEntry {
    const char* option;       // "--charge"
    const char* placeholder;  // how the usage names the argument; nullptr for none
    const char* help;         // one line for the usage
    // Reads the argument; the failure names the option and why the argument is malformed.
    // Null for no argument.
    poltrax::Result<> (*parse)(std::string_view text, ActionArguments& out);
    // Plays the action on the window; false when it could not be played.
    bool (*play)(ActionTarget& target, const ActionArguments& arguments);
};

// The table, in the order the usage lists it.
const std::vector<ActionEntry>& Actions();
const ActionEntry* FindAction(std::string_view option);

// A decimal integer with an optional sign inside [low, high], the whole text and nothing else.
bool ParseInteger(std::string_view text, int low, int high, int& value);
// Exactly count integers separated by commas, each a 16-bit signed value.
bool ParseWords(std::string_view text, std::size_t count, std::vector<int>& values);
