#pragma once
// What a host adds around the client area of the main window, asked for by the program and
// shown by the host with its own means, never drawn into the client surface: a status line
// below the client area, a mark over the surface, and a form dialog. A host without them
// ignores the requests; the client area and its pixels are the same either way.

#include <functional>
#include <string>
#include <vector>

#include "platform/user/user.h"

// The content of the status line. The first request makes the line: the client area keeps its
// size and the window grows by the line's height.
struct StatusLine {
    // Parts of the line, left to right; an empty part is left out.
    std::vector<std::string> parts;
    // A colour bar at the line's right end, running evenly from bar_low_colour to
    // bar_high_colour, with its label before it and the figures of its ends either side.
    bool bar = false;
    std::string bar_label;
    std::string bar_low;
    std::string bar_high;
    COLORREF bar_low_colour = 0;
    COLORREF bar_high_colour = 0;

    bool operator==(const StatusLine&) const = default;
};

// A small cross the host draws over the shown surface, centred on a client point and clipped
// to a client rectangle. Redrawn by the host over whatever the surface shows; never part of
// the surface, so every present, every picture and every pixel read back stay as they are.
struct ClientMark {
    bool shown = false;
    POINT at{};
    RECT clip{};

    bool operator==(const ClientMark& other) const {
        return shown == other.shown && at.x == other.at.x && at.y == other.at.y &&
               clip.left == other.clip.left && clip.top == other.clip.top &&
               clip.right == other.clip.right && clip.bottom == other.clip.bottom;
    }
};
// How far the cross reaches from its centre, in client pixels.
constexpr int CLIENT_MARK_ARM = 5;

// A modal form: labelled text fields and, when there are choices, one choice among them. OK
// is offered only while check() finds nothing wrong; what it finds is shown as it is typed.
struct FormField {
    std::string label;
    std::string text;  // in: what the field shows first; out: what was typed
};
struct FormDialogRequest {
    std::string caption;
    std::vector<FormField> fields;
    std::string choice_label;
    std::vector<std::string> choices;
    int choice = 0;  // in and out: the index of the chosen one
    // One sentence for each thing wrong with the fields as they stand; none when OK may be
    // pressed.
    std::function<std::vector<std::string>(const FormDialogRequest&)> check;
    // Called after the user changed the choice, with the one before, so that the fields can be
    // rewritten for the new choice; may be empty.
    std::function<void(FormDialogRequest&, int previous)> choice_changed;
};

// For the main window: the status line's content, the mark (shown false takes it away), and
// the form dialog (TRUE when the user pressed OK with nothing wrong; FALSE when cancelled or
// when the host has no dialogs).
void SetStatusLine(HWND window, const StatusLine& line);
void SetClientMark(HWND window, const ClientMark& mark);
BOOL FormDialog(HWND owner, FormDialogRequest& request);
