#pragma once
// The seam between our window layer and a real desktop (or none). One host serves the whole
// process; main() chooses it before the program starts. The window layer owns the messages,
// the client surface and painting; the host only shows the surface, turns the desktop's input
// into messages, and runs the modal boxes and dialogs. The window layer calls it, so the
// interface lives here; the hosts under platform/host implement it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/user/beside_client.h"
#include "platform/user/user.h"

// The host's own state of one native scroll bar, opaque to the window layer: each host keeps a
// record of its own derived from this one and hands out pointers to it. The host that made a
// bar owns it; the window layer only passes the pointer back.
struct HostScrollBar {
    virtual ~HostScrollBar() = default;
};

struct FileDialogRequest {
    bool save = false;
    // Pairs of description and pattern, as the program gives them.
    std::vector<std::pair<std::string, std::string>> filters;
    int filter_index = 1;     // 1 is the first pair
    std::string initial_dir;  // empty: the current folder
    bool file_must_exist = false;
    bool path_must_exist = false;
    std::string proposed_name;       // the name the dialog offers first; empty offers none
    std::string default_extension;   // without its dot, added to a name typed without one
    bool confirm_overwrite = false;  // ask before an existing file is chosen to be replaced
    std::string chosen_path;         // out: the full path
};

class Host {
public:
    virtual ~Host() = default;

    // The main window: caption, outer rectangle on the screen, its menu and icon.
    virtual void create_main_window(HWND window, const std::string& caption, const RECT& outer,
                                    HMENU menu, HICON icon) = 0;
    virtual void show_main_window(int show_state) = 0;
    virtual void destroy_main_window() = 0;
    // The client area the host gives the main window now.
    virtual RECT client_rect() const = 0;
    // Shows the surface's pixels inside the rectangle now, also in the middle of a handler.
    virtual void present(const BitmapObject& surface, const RECT& changed) = 0;
    virtual void set_cursor(HCURSOR cursor) = 0;
    virtual int message_box(const std::string& text, const std::string& caption, UINT style) = 0;
    virtual bool file_dialog(FileDialogRequest& request) = 0;
    // Puts a copy of the picture on the desktop's clipboard as an image, for other programs to
    // paste. False when it could not; a host without a desktop has no clipboard.
    virtual bool set_clipboard_image(const BitmapObject& picture) {
        (void)picture;
        return false;
    }
    // Runs the desktop's print dialog for the picture, with a caption to print under it.
    // False when nothing was printed (the dialog cancelled, or no printing on this host).
    virtual bool print_picture(const VectorPicture& picture, const std::string& caption) {
        (void)picture;
        (void)caption;
        return false;
    }
    // The factor by which the host shows the whole client area enlarged, whole pixels each
    // shown as factor x factor; the program's client coordinates stay as they are. A host
    // that cannot enlarge stays at 1 and ignores the request; one that can takes the nearest
    // factor it can show.
    virtual int zoom() const { return 1; }
    virtual void set_zoom(int factor) { (void)factor; }

    // An item of the main window's menu was greyed, made available or given a new text
    // (IsMenuItemEnabled, GetMenuItemText).
    virtual void menu_item_changed(HMENU menu, int command) {
        (void)menu;
        (void)command;
    }
    // Around the client area (see beside_client.h): a host without them ignores them.
    virtual void set_status_line(const StatusLine& line) { (void)line; }
    virtual void set_client_mark(const ClientMark& mark) { (void)mark; }
    virtual bool form_dialog(FormDialogRequest& request) {
        (void)request;
        return false;
    }

    // Scroll bars: child controls of the main window, placed and ranged by the program.
    virtual HostScrollBar* create_scroll_bar(HWND bar, bool horizontal) = 0;
    virtual void move_scroll_bar(HostScrollBar* bar, int x, int y, int width, int height) = 0;
    virtual void set_scroll_bar(HostScrollBar* bar, int low, int high, int position, int line_step,
                                int page_step) = 0;
    virtual void destroy_scroll_bar(HostScrollBar* bar) = 0;
    virtual int scroll_bar_thickness() const = 0;

    // Blocks until the desktop has something for the program and posts it as messages. Returns
    // false when no input can ever come (a headless script that has run out).
    virtual bool wait_for_input() = 0;

    // The program is inside a handler, waiting on something other than its own computation (a
    // file being read): the desktop's own work goes on meanwhile (repaints from the picture last
    // presented, the window manager's pings), while the program's input waits for the handler.
    // Called every few tens of milliseconds of such a wait; the default does nothing.
    virtual void keep_alive() {}

    // Told before and after the window layer dispatches a message taken from the queue, so that
    // a host can follow what the program is busy with; the defaults do nothing.
    virtual void dispatching(const MSG& msg) { (void)msg; }
    virtual void dispatched(const MSG& msg) { (void)msg; }
};

// What the window layer offers a host. Input reaches the program as posted messages:
//   mouse:      PostMessage(main, WM_LBUTTONDOWN / WM_RBUTTONDOWN / ..., keys, MAKELPARAM(x, y))
//               with keys the MK_ bits of the buttons and of Shift and Ctrl held; and
//               PostMessage(main, WM_MOUSELEAVE, 0, 0) when the pointer leaves the client area
//   keys:       PostMessage(main, WM_KEYDOWN, VK_ESCAPE, 0) for the Escape key
//   menu:       PostMessage(main, WM_COMMAND, command, 0)
//   close box:  PostMessage(main, WM_CLOSE, 0, 0); session end: SendMessage(main,
//               WM_QUERYENDSESSION, 0, 0) answers nonzero when the program may end, and then
//               SendMessage(main, WM_ENDSESSION, TRUE, 0) ends it (the window is destroyed and
//               the loop gets its quit message)
//   scroll bar: PostMessage(bar, WM_HSCROLL or WM_VSCROLL, SB_ code, thumb position), sent to
//               the scroll bar's own window, which moves itself and tells its parent at
//               SB_ENDSCROLL; the thumb position is the whole signed lParam, read for
//               SB_THUMBPOSITION and SB_THUMBTRACK
// The first WM_SIZE comes before the first paint: a host may report the client size while it
// shows the main window; if it does not, the window layer reports the host's client_rect().
// A new client size goes through HostClientResized, which makes a new surface (the old picture
// kept where it fits, the rest in the class background), invalidates it (whole the first time
// and for a class with the redraw styles in the direction that changed, otherwise only the
// uncovered strips), asks for erasing and posts WM_SIZE.
void HostClientResized(HWND window, int width, int height);
const BitmapObject* HostSurface(HWND window);

// The host in use; set once by main() or by a test before any window is made.
Host& CurrentHost();
void SetHost(Host* host);
