// Window handles, classes, the message queue and dispatch.

#include <algorithm>
#include <deque>
#include <map>
#include <string>

#include "platform/user/host.h"
#include "platform/user/window_object.h"

namespace user_detail {

// The list exists from the first call on. It holds pointers, so each record keeps its address
// while the vector grows or shrinks, and that address is the handle.
std::vector<std::unique_ptr<WindowObject>>& Windows() {
    static std::vector<std::unique_ptr<WindowObject>> windows;
    return windows;
}

// Walks the whole list comparing addresses and never reads through hwnd, so a handle to a window
// already destroyed can be passed and gives null.
WindowObject* Find(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (const auto& w : Windows())
        if (w.get() == hwnd) return w.get();
    return nullptr;
}

}  // namespace user_detail

using namespace user_detail;

namespace {

constexpr const char* kScrollBarClass = "SCROLLBAR";

std::map<std::string, WNDCLASS>& Classes() {
    static std::map<std::string, WNDCLASS> classes;
    return classes;
}

// Posted messages wait in order; quitting is kept apart as a flag and a status, so that
// PeekMessage can hold it back until the posted ones are taken. Paints are not stored here at all.
struct Queue {
    std::deque<MSG> posted;
    bool quit_pending = false;
    int quit_status = 0;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// Takes a record that the caller knows to be live. The procedure may destroy the window, so w must
// not be read afterwards unless it is known to be still listed.
LRESULT Call(WindowObject* w, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = w->procedure ? w->procedure : DefWindowProc;
    return procedure(w, message, wParam, lParam);
}

// Class names compare without regard to case, as the names of controls are usually written.
std::string ClassKey(const char* name) {
    std::string key = name ? name : "";
    // Only ASCII letters are folded: 'a' (97) less 32 is 'A' (65), so "ScrollBar" becomes
    // "SCROLLBAR" and matches kScrollBarClass.
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return key;
}

bool IsScrollBarClass(const char* name) { return name && ClassKey(name) == kScrollBarClass; }

}  // namespace

namespace user_detail {

void ForgetMessagesFor(HWND hwnd) {
    auto& posted = TheQueue().posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                 posted.end());
}

HWND WindowNeedingPaint() {
    for (const auto& w : Windows())
        if (w->top_level() && w->visible && !w->update.empty()) return w.get();
    return nullptr;
}

}  // namespace user_detail

// ---------------------------------------------------------------------------------------------
// Classes

BOOL RegisterClass(const WNDCLASS* window_class) {
    if (!window_class || !window_class->lpszClassName || !*window_class->lpszClassName)
        return FALSE;
    // The built-in name is reserved: GetClassInfo answers for it before it looks in Classes(), so
    // an entry under it would never be found.
    if (IsScrollBarClass(window_class->lpszClassName)) return FALSE;
    std::string key = ClassKey(window_class->lpszClassName);
    if (Classes().count(key)) return FALSE;
    WNDCLASS copy = *window_class;
    copy.lpszClassName = nullptr;  // the caller's text need not outlive the call
    copy.lpszMenuName = nullptr;
    Classes().emplace(key, copy);
    return TRUE;
}

// A null window_class only asks whether the class exists. The copy handed out has null name
// pointers, as RegisterClass stored it; the built-in scroll bar gives a blank record.
BOOL GetClassInfo(HINSTANCE, const char* class_name, WNDCLASS* window_class) {
    if (!class_name) return FALSE;
    if (IsScrollBarClass(class_name)) {
        if (window_class) *window_class = WNDCLASS{};
        return TRUE;
    }
    auto it = Classes().find(ClassKey(class_name));
    if (it == Classes().end()) return FALSE;
    if (window_class) *window_class = it->second;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Windows

HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, int child_id, HINSTANCE instance) {
    WNDCLASS window_class;
    if (!GetClassInfo(instance, class_name, &window_class)) return nullptr;
    bool child = (style & WS_CHILD) != 0;
    WindowObject* parent_object = Find(parent);
    if (child && !parent_object) return nullptr;
    if (!child) {
        for (const auto& w : Windows())
            if (w->top_level()) return nullptr;  // the host shows one main window
    }

    auto owned = std::make_unique<WindowObject>();
    WindowObject* w = owned.get();
    w->procedure = window_class.lpfnWndProc;
    w->parent = child ? parent_object : nullptr;
    w->child_id = child ? child_id : 0;
    w->style = style;
    w->title = title ? title : "";
    w->window_class = window_class;
    if (!child) w->menu = menu;
    // Defaults are replaced before the frame is worked out: all four left to default give the
    // rectangle 0, 0, 640, 480.
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (width == CW_USEDEFAULT) width = 640;
    if (height == CW_USEDEFAULT) height = 480;
    w->outer = RECT{x, y, x + width, y + height};
    // Listed before the host is called, because ShowWindow below finds the window through this
    // list. w stays good after the move, since only ownership changes hands.
    Windows().push_back(std::move(owned));

    Host& host = CurrentHost();
    if (child) {
        w->client_width = std::max(0, width);
        w->client_height = std::max(0, height);
        if (IsScrollBarClass(class_name)) {
            w->horizontal = (style & SBS_VERT) == 0;
            w->bar = host.create_scroll_bar(w, w->horizontal);
            host.move_scroll_bar(w->bar, x, y, width, height);
        }
        w->visible = (style & WS_VISIBLE) != 0;
    } else {
        host.create_main_window(w, w->title, w->outer, menu, window_class.hIcon);
        RECT client = host.client_rect();
        w->client_width = std::max(1, client.right - client.left);
        w->client_height = std::max(1, client.bottom - client.top);
        w->surface = NewClientSurface(window_class, w->client_width, w->client_height);
        if (style & WS_VISIBLE) ShowWindow(w, SW_SHOW);
    }
    return w;
}

// Tears down in a fixed order: the procedure hears WM_DESTROY while the record and its children
// are still listed, then the children go by the same path, then capture, host object, queued
// messages and last the record itself. The erase frees it, so w is not touched after that.
BOOL DestroyWindow(HWND hwnd) {
    WindowObject* w = Find(hwnd);
    if (!w || w->destroying) return FALSE;
    // Set before the procedure runs, so that a WM_DESTROY handler calling DestroyWindow again is
    // turned away and cannot free the record under this call.
    w->destroying = true;
    Call(w, WM_DESTROY, 0, 0);
    // The children are copied out first, because each nested call erases from Windows() and would
    // upset a loop over it. A child that went meanwhile is refused by Find.
    std::vector<WindowObject*> children;
    for (const auto& other : Windows())
        if (other->parent == w) children.push_back(other.get());
    for (WindowObject* child : children) DestroyWindow(child);

    if (GetCapture() == w) ReleaseCapture();
    Host& host = CurrentHost();
    if (w->bar) host.destroy_scroll_bar(w->bar);
    if (w->top_level()) host.destroy_main_window();
    ForgetMessagesFor(w);
    auto& windows = Windows();
    windows.erase(
        std::remove_if(windows.begin(), windows.end(),
                       [w](const std::unique_ptr<WindowObject>& p) { return p.get() == w; }),
        windows.end());
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

namespace {
HWND captured = nullptr;
}  // namespace

// A handle that is not live clears the capture instead of being stored. DestroyWindow lets go of a
// dying window's capture.
HWND SetCapture(HWND hwnd) {
    HWND previous = captured;
    captured = Find(hwnd) ? hwnd : nullptr;
    return previous;
}

BOOL ReleaseCapture() {
    captured = nullptr;
    return TRUE;
}

HWND GetCapture() { return captured; }

HMENU GetMenu(HWND hwnd) {
    WindowObject* w = Find(hwnd);
    return w ? w->menu : nullptr;
}

HWND GetParent(HWND hwnd) {
    WindowObject* w = Find(hwnd);
    return w ? w->parent : nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowObject* w = Find(hwnd);
    return w ? w->child_id : 0;
}

// Returns something callable even for a window without a procedure of its own, so a replacement
// can pass messages on to it. Null is returned only for a dead handle; setting null brings
// DefWindowProc back through Call.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure) {
    WindowObject* w = Find(hwnd);
    if (!w) return nullptr;
    WNDPROC previous = w->procedure ? w->procedure : DefWindowProc;
    w->procedure = procedure;
    return previous;
}

void SetWindowData(HWND hwnd, void* data) {
    if (WindowObject* w = Find(hwnd)) w->data = data;
}

void* GetWindowData(HWND hwnd) {
    WindowObject* w = Find(hwnd);
    return w ? w->data : nullptr;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    WindowObject* w = Find(hwnd);
    if (!w) return FALSE;
    w->outer = RECT{x, y, x + width, y + height};
    if (!w->top_level()) {
        w->client_width = std::max(0, width);
        w->client_height = std::max(0, height);
        if (w->bar) CurrentHost().move_scroll_bar(w->bar, x, y, width, height);
    }
    // The main window's frame belongs to the desktop; its new client size arrives through
    // HostClientResized.
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int show) {
    WindowObject* w = Find(hwnd);
    if (!w) return FALSE;
    // The earlier state is the result, not success: FALSE can mean either hidden before or a dead
    // handle.
    BOOL was_visible = w->visible ? TRUE : FALSE;
    w->visible = show != SW_HIDE;
    if (w->top_level()) {
        Host& host = CurrentHost();
        host.show_main_window(show);
        // The first size notification must come before the first paint, whether or not the
        // host reported the client size while showing.
        if (w->visible && !w->sized) {
            RECT client = host.client_rect();
            HostClientResized(w, client.right - client.left, client.bottom - client.top);
        }
    }
    return was_visible;
}

BOOL SetScrollBarState(HWND bar, int low, int high, int position, int line_step, int page_step) {
    WindowObject* w = Find(bar);
    if (!w || !w->bar) return FALSE;
    CurrentHost().set_scroll_bar(w->bar, low, high, position, line_step, page_step);
    return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_QUERYENDSESSION: return TRUE;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Find(hwnd)) return FALSE;
    TheQueue().posted.push_back(MSG{hwnd, message, wParam, lParam});
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowObject* w = Find(hwnd);
    if (!w) return 0;
    return Call(w, message, wParam, lParam);
}

void PostQuitMessage(int status) {
    TheQueue().quit_pending = true;
    TheQueue().quit_status = status;
}

// Posted messages come first, then quit, then paint, so painting waits until the queue is worked
// off. A paint is made up afresh from the window's update area, whatever remove says, and comes
// back until that area is emptied. With remove false the other messages stay too.
BOOL PeekMessage(MSG* msg, BOOL remove) {
    Queue& queue = TheQueue();
    MSG taken{};
    if (!queue.posted.empty()) {
        taken = queue.posted.front();
        if (remove) queue.posted.pop_front();
    } else if (queue.quit_pending) {
        if (remove) queue.quit_pending = false;
        taken = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quit_status), 0};
    } else if (HWND hwnd = WindowNeedingPaint()) {
        taken = MSG{hwnd, WM_PAINT, 0, 0};
    } else {
        return FALSE;
    }
    if (msg) *msg = taken;
    return TRUE;
}

// Runs until there is a message or the host will wait no longer. FALSE ends the program's loop
// both ways, but msg holds WM_QUIT with the status in the first case and a blank message in the
// second.
BOOL GetMessage(MSG* msg) {
    MSG taken{};
    for (;;) {
        if (PeekMessage(&taken)) {
            if (msg) *msg = taken;
            return taken.message == WM_QUIT ? FALSE : TRUE;
        }
        if (!CurrentHost().wait_for_input()) {
            if (msg) *msg = MSG{};
            return FALSE;
        }
    }
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    WindowObject* w = Find(msg->hwnd);
    if (!w) return 0;
    // Cleared before the handler runs, so that afterwards the flag tells about this paint alone.
    if (msg->message == WM_PAINT) w->paint_begun = false;
    // A class cursor is put back whenever the pointer moves over the window; a class without
    // one leaves the shape to the window.
    if (msg->message == WM_MOUSEMOVE && w->window_class.hCursor) SetCursor(w->window_class.hCursor);
    Host& host = CurrentHost();
    host.dispatching(*msg);
    // The procedure may destroy the window and free w, which is why the handle is looked up again
    // before w is read below.
    LRESULT result = Call(w, msg->message, msg->wParam, msg->lParam);
    host.dispatched(*msg);
    // A paint handler that never began painting would be asked again at once, for ever.
    if (msg->message == WM_PAINT && Find(msg->hwnd) == w && !w->paint_begun) {
        w->update.clear();
        w->erase_pending = false;
    }
    return result;
}
