#pragma once
// The window layer's own records behind the handles it gives out. Only the layer's sources and
// the hosts' accessors include this.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/user/host.h"
#include "platform/user/user.h"

struct CursorObject {
    const CursorResource* resource = nullptr;  // null for a system cursor
    int system_id = 0;                         // IDC_ARROW, IDC_WAIT; 0 for a resource
};

struct IconObject {
    const IconResource* resource = nullptr;
    int system_id = 0;
};

struct MenuObject {
    const MenuResource* resource = nullptr;
    // Items changed since the menu was loaded, by command.
    struct ItemState {
        bool greyed = false;
        std::string text;
    };
    std::map<int, ItemState> changed;
};

struct WindowObject {
    WNDPROC procedure = nullptr;
    void* data = nullptr;
    WindowObject* parent = nullptr;
    int child_id = 0;
    DWORD style = 0;
    std::string title;
    WNDCLASS window_class{};
    RECT outer{};  // the main window's frame on the screen; a child's place in its parent
    int client_width = 1;
    int client_height = 1;
    bool visible = false;
    bool sized = false;    // a size notification has been posted since the window was made
    HMENU menu = nullptr;  // the main window's

    // Top-level windows only: the client surface. Contexts share it, so a surface replaced by
    // a resize (or a window destroyed) while a context still draws into it stays alive until
    // that context is released.
    std::shared_ptr<BitmapObject> surface;

    // The area to repaint, as disjoint rectangles in client coordinates.
    std::vector<RECT> update;
    bool erase_pending = false;
    bool paint_begun = false;
    bool destroying = false;

    // Scroll-bar controls only.
    HostScrollBar* bar = nullptr;
    bool horizontal = false;

    bool top_level() const { return (style & WS_CHILD) == 0; }
};

namespace user_detail {

// Every live window, in the order made; a handle is valid while it is listed here.
std::vector<std::unique_ptr<WindowObject>>& Windows();
WindowObject* Find(HWND hwnd);

// The area to repaint: rectangles kept disjoint so that erasing and clipping see each pixel once.
bool Empty(const RECT& r);
RECT Intersect(const RECT& a, const RECT& b);
void AddToRegion(std::vector<RECT>& region, const RECT& rect);
void SubtractFromRegion(std::vector<RECT>& region, const RECT& rect);
RECT RegionBounds(const std::vector<RECT>& region);

// The background a class erases with.
COLORREF BackgroundColor(const WNDCLASS& window_class, bool* has_background);
// A client surface of the given size, filled with the class background (window white for a
// class without one).
std::shared_ptr<BitmapObject> NewClientSurface(const WNDCLASS& window_class, int width, int height);

// Drops a window's pending messages and paints; called when it is destroyed.
void ForgetMessagesFor(HWND hwnd);
// The first window with an area to repaint, null when there is none.
HWND WindowNeedingPaint();

}  // namespace user_detail
