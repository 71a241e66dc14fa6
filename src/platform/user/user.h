#pragma once
// One process's windows: handles, the message queue, invalidation and painting, contexts of
// windows, cursors and icons from the program's resources, message boxes, file dialogs and
// metrics. It stands on the host (a real desktop or none) chosen when the program starts.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"

// ---------------------------------------------------------------------------------------------
// Resources. A module's resources are compiled into the program; its instance handle points at
// them, so LoadCursor and LoadIcon of an instance find that module's pictures.

// A 32 x 32 two-colour cursor drawn one character a pixel, row 0 at the top:
//   '.' screen (transparent), '#' black, 'o' white, '^' inverted screen.
struct CursorResource {
    int id;
    int hot_x;
    int hot_y;
    const char* rows[32];
};

// A 32 x 32 sixteen-colour icon, one hexadecimal digit a pixel (an index into palette), or '.'
// for a transparent pixel.
struct IconResource {
    const char* name;
    COLORREF palette[16];
    const char* rows[32];
};

// A menu: a bar of popups, each a list of items; text "" with command 0 is a separator.
// "&" marks the access letter. An item's keyboard shortcuts, if any, are written in the portable
// form of key names ("Ctrl+O"), several separated by "; "; the host binds them and shows the
// first after the item's text. In place of a command (0), an item may hold a list of items of
// its own.
struct MenuItemResource {
    MenuItemResource(const char* t, int c, const char* keys = nullptr)
        : text(t), command(c), shortcuts(keys) {}
    MenuItemResource(const char* t, std::vector<MenuItemResource> list)
        : text(t), command(0), items(std::move(list)) {}
    const char* text;
    int command;
    const char* shortcuts = nullptr;
    std::vector<MenuItemResource> items;
};
struct MenuPopupResource {
    const char* text;
    std::vector<MenuItemResource> items;
};
struct MenuResource {
    const char* name;
    std::vector<MenuPopupResource> popups;
};

struct ModuleResources {
    std::vector<const CursorResource*> cursors;
    std::vector<const IconResource*> icons;
    std::vector<const MenuResource*> menus;
};

using HINSTANCE = const ModuleResources*;

// Names a resource by number, as the resource functions take either a name or a number.
struct ResourceName {
    ResourceName(const char* n) : name(n) {}  // NOLINT: names convert implicitly
    ResourceName(int i) : id(i) {}            // NOLINT
    const char* name = nullptr;
    int id = 0;
};
inline ResourceName MAKEINTRESOURCE(int id) { return ResourceName(id); }

struct CursorObject;  // private to the window layer
struct IconObject;
struct MenuObject;
using HCURSOR = CursorObject*;
using HICON = IconObject*;
using HMENU = MenuObject*;

// System cursors and icons, for LoadCursor(nullptr, ...) and LoadIcon(nullptr, ...).
constexpr int IDC_ARROW = 32512;
constexpr int IDC_WAIT = 32514;
constexpr int IDI_APPLICATION = 32512;

HCURSOR LoadCursor(HINSTANCE instance, ResourceName name);
HICON LoadIcon(HINSTANCE instance, ResourceName name);
HMENU LoadMenu(HINSTANCE instance, ResourceName name);
// Sets the pointer's shape and returns the previous one; null hides nothing and sets nothing.
// Before the first call the pointer is the system arrow, so the previous shape is never null.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// ---------------------------------------------------------------------------------------------
// Windows and messages

struct WindowObject;  // private to the window layer
using HWND = WindowObject*;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_KEYDOWN = 0x0100;
// The pointer has left the client area (after moves over it).
constexpr UINT WM_MOUSELEAVE = 0x02A3;

// Buttons and keys held during a mouse message (bits of its wParam).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

// Keys (wParam of WM_KEYDOWN).
constexpr WPARAM VK_ESCAPE = 0x1B;

// Size notification kinds (wParam of WM_SIZE).
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Scroll actions (wParam of WM_HSCROLL and WM_VSCROLL).
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// Class styles and the system colours used as class backgrounds (colour index + 1).
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_BTNFACE = 15;
COLORREF GetSysColor(int index);
// The class background that stands for a system colour: the colour's index + 1 given as a
// brush value, as in SysColorBackground(COLOR_WINDOW).
inline HBRUSH SysColorBackground(int color_index) {
    return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(color_index + 1));
}

// Show states.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// A window's procedure: every message for the window goes through it.
using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;  // null: DefWindowProc
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    // A brush, or a system colour index + 1 given as a brush value (COLOR_WINDOW + 1).
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{};
};

// Window classes. "SCROLLBAR" is known without registering: a native scroll bar of the host.
BOOL RegisterClass(const WNDCLASS* window_class);
BOOL GetClassInfo(HINSTANCE instance, const char* class_name, WNDCLASS* window_class);

// Position and size that leave the choice to the layer.
constexpr int CW_USEDEFAULT = -32768;

// Makes a window of a registered class. Without WS_CHILD it is the main window: the host makes
// its frame with the caption, the outer rectangle and the menu; its client area is a surface of
// ours. With WS_CHILD it is a control of the parent, known to the parent by child_id. Null when
// the class is unknown, a child has no parent, or a main window exists already.
HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, int child_id, HINSTANCE instance);
// The default handling of a message: a close request destroys the window, a paint validates,
// a session end is agreed to.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Replaces the window's procedure and returns the previous one.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure);
// A value the window keeps for its owner (the class library keeps its window object there).
void SetWindowData(HWND hwnd, void* data);
void* GetWindowData(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);

// What a scroll-bar control shows: its range, the thumb's position and its steps. The caller
// keeps the values; the host only displays them and reports the user's actions.
BOOL SetScrollBarState(HWND bar, int low, int high, int position, int line_step, int page_step);

BOOL GetClientRect(HWND hwnd, RECT* rect);
// Adds the rectangle (the whole client area when null) to the area to be repainted; the
// background is erased before the paint when any call asked for it.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
void UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A context on the client area; what it draws reaches the screen when it is released.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND hwnd, int show);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int status);
// Takes the next message without waiting; FALSE when none is waiting. Posted messages come
// first, then the quit message, and only when neither is left one paint message for a window
// with an area to repaint. With remove FALSE the message is only looked at.
BOOL PeekMessage(MSG* msg, BOOL remove = TRUE);
// Blocks until a message is there; FALSE for WM_QUIT, and when no input can ever come.
BOOL GetMessage(MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

// The pointer captured by a window: while it is, the host tells the window of every move and
// of the buttons' releases wherever the pointer is, also outside the client area. Released
// again, or when the window goes.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// The main window's menu, and the state of its items by command: greyed or not, and their
// text (null when no item has the command). A change reaches the host at once.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
HMENU GetMenu(HWND hwnd);
BOOL EnableMenuItem(HMENU menu, UINT command, UINT enable);
BOOL SetMenuItemText(HMENU menu, UINT command, const char* text);
BOOL IsMenuItemEnabled(HMENU menu, UINT command);
const char* GetMenuItemText(HMENU menu, UINT command);

// ---------------------------------------------------------------------------------------------
// Metrics

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXHTHUMB = 10;
int GetSystemMetrics(int index);

// ---------------------------------------------------------------------------------------------
// Message boxes and file dialogs

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Modal; returns the button chosen. Texts are UTF-8.
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME {
    DWORD lStructSize = 0;
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    // Pairs of description and pattern, each ended by a zero byte, the list by a second one.
    const char* lpstrFilter = nullptr;
    char* lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;     // 1 is the first pair
    char* lpstrFile = nullptr;  // in: proposed name; out: the chosen full path
    DWORD nMaxFile = 0;
    char* lpstrFileTitle = nullptr;  // out: the chosen name without its folder
    DWORD nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    const char* lpstrDefExt = nullptr;  // added to a name typed without an extension
};

// Modal; TRUE with the chosen path in lpstrFile, FALSE when cancelled.
BOOL GetOpenFileName(OPENFILENAME* dialog);
BOOL GetSaveFileName(OPENFILENAME* dialog);

// ---------------------------------------------------------------------------------------------
// The clipboard, shared with the other programs of the desktop. Open it, empty it (which drops
// what it held), put the data on it, close it. Only pictures are taken: CF_BITMAP with
// a bitmap that no context has selected. From then on the clipboard owns the bitmap and deletes
// it when it is emptied again; SetClipboardData returns null when the desktop refused the
// picture, and the bitmap then stays the caller's.

constexpr UINT CF_BITMAP = 2;

BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
HGDIOBJ SetClipboardData(UINT format, HGDIOBJ data);
BOOL CloseClipboard();

// ---------------------------------------------------------------------------------------------
// What the desktop adds around a window for a class: printing, and an enlarged view.

// Runs the desktop's print dialog, with a preview, for a picture (a recording context's, see
// GdiRecordedPicture) and a line of caption printed under it. TRUE when it was printed; FALSE
// when the dialog was cancelled or the desktop cannot print, and nothing happened.
BOOL PrintPicture(HWND owner, const VectorPicture& picture, const char* caption);

// The whole factor by which the desktop shows a window's client area enlarged (1 when it does
// not); the client coordinates, the surface and every message stay as they are at 1. Setting
// a factor the desktop cannot show gives the nearest one it can.
int GetClientZoom(HWND window);
void SetClientZoom(HWND window, int factor);
