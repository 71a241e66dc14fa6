#pragma once
// The window class library: the application object with its message loop, window objects
// whose handlers are bound by a message-response table, the scroll-bar control, default
// command handling and the closing protocol.

#include <string>
#include <vector>

#include "platform/user/user.h"

class TWindowsObject;
class TWindow;
class TApplication;

using PTWindowsObject = TWindowsObject*;

// The message record every handler receives: the message's two parameters, the 32-bit one
// readable as its low and high words. Mouse coordinates are signed 16-bit words.
struct TMessage {
    HWND Receiver = nullptr;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
    WORD LP_Lo() const { return LOWORD(static_cast<DWORD>(LParam)); }
    WORD LP_Hi() const { return HIWORD(static_cast<DWORD>(LParam)); }
};
using RTMessage = TMessage&;

// The key of a response-table entry: a window message, a menu command by number, or a
// notification from a child control by its id.
struct ResponseKey {
    enum class Kind { Message, Command, Child };
    Kind kind;
    UINT value;
    static constexpr ResponseKey Message(UINT message) { return {Kind::Message, message}; }
    static constexpr ResponseKey Command(UINT command) { return {Kind::Command, command}; }
    static constexpr ResponseKey Child(UINT id) { return {Kind::Child, id}; }
    friend constexpr bool operator==(const ResponseKey&, const ResponseKey&) = default;
};

// One entry of a window class's response table.
template <class Window>
struct ResponseEntry {
    ResponseKey key;
    void (Window::*handler)(RTMessage);
};

// Looks a key up in a table and calls its handler; false when the table has no entry.
template <class Window, std::size_t N>
bool DispatchFromTable(Window* window, const ResponseEntry<Window> (&table)[N], ResponseKey key,
                       RTMessage msg) {
    for (const auto& entry : table) {
        if (entry.key == key) {
            (window->*entry.handler)(msg);
            return true;
        }
    }
    return false;
}

// Window attributes used when the window is created.
struct TWindowAttr {
    DWORD Style = 0;
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    int Id = 0;
    ResourceName Menu = static_cast<const char*>(nullptr);
};

class TWindowsObject {
public:
    explicit TWindowsObject(TWindowsObject* parent, TApplication* module = nullptr);
    virtual ~TWindowsObject();
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;

    HWND HWindow = nullptr;
    TWindowsObject* Parent = nullptr;
    std::string Title;

    // Makes the window (and its children), running SetupWindow during creation.
    virtual BOOL Create();
    virtual void SetupWindow();  // the default creates the children's windows
    virtual BOOL CanClose();     // the default asks every child
    virtual void CloseWindow();  // destroys the window when CanClose agrees
    virtual void ShutDownWindow();
    virtual void Show(int show_state);

    // The response table: the class's own entries first; unknown keys go to the defaults.
    virtual bool DispatchResponse(ResponseKey key, RTMessage msg);
    // Default command handling: calls the entry registered for the command's number; nothing
    // happens when there is none.
    virtual void WMCommand(RTMessage msg);
    // Default handling of any message without an entry.
    virtual void DefWndProc(RTMessage msg);

    // Children made with this object as parent, in the order they were made.
    std::vector<TWindowsObject*> Children;
    int GetId() const;

protected:
    virtual void GetWindowClass(WNDCLASS& window_class);
    virtual const char* GetClassName();
    virtual BOOL Register();
    virtual BOOL CreateHandle() = 0;  // makes HWindow
    friend LRESULT DispatchToObject(TWindowsObject* object, const MSG& msg);

public:
    TWindowAttr Attr;
};

class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* parent, const char* title, TApplication* module = nullptr);
    ~TWindow() override;

    void AssignMenu(ResourceName menu_name);
    // Painting: called between the begin and the end of painting for every paint message.
    virtual void Paint(HDC hdc, PAINTSTRUCT& paint);
    virtual void WMPaint(RTMessage msg);
    // The default size handling.
    virtual void WMSize(RTMessage msg);

protected:
    void GetWindowClass(WNDCLASS& window_class) override;
    const char* GetClassName() override;
    BOOL CreateHandle() override;
};

// A scroll-bar control. It performs the line, page, thumb and top/bottom actions itself and
// passes only the end of a scroll action to its parent, as the notification of its id.
class TScrollBar : public TWindow {
public:
    TScrollBar(TWindowsObject* parent, int id, int x, int y, int w, int h, BOOL is_horizontal,
               TApplication* module = nullptr);

    int LineMagnitude = 1;
    int PageMagnitude = 10;

    void SetupWindow() override;  // the range becomes 0..100
    void GetRange(int& low, int& high) const;
    void SetRange(int low, int high);
    int GetPosition() const;
    void SetPosition(int position);  // clamped to the range
    int DeltaPos(int delta);

    // One scroll action (an SB_ code, with the thumb's position for SB_THUMBPOSITION).
    void ScrollAction(int code, int thumb_position);

    bool Horizontal() const { return is_horizontal_; }

protected:
    BOOL CreateHandle() override;

private:
    bool is_horizontal_;
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
};

class TApplication {
public:
    TApplication(const char* name, HINSTANCE instance, HINSTANCE prev_instance,
                 const char* command_line, int show_state);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Name;
    HINSTANCE hInstance;
    HINSTANCE hPrevInstance;
    std::string lpCmdLine;
    int nCmdShow;
    TWindowsObject* MainWindow = nullptr;
    int Status = 0;

    virtual void InitApplication();
    virtual void InitInstance();   // makes and shows the main window
    virtual void InitMainWindow(); // the default makes a plain window
    virtual void Run();
    virtual void MessageLoop();
    virtual BOOL IdleAction();
    virtual BOOL CanClose();       // asks the main window

    TWindowsObject* MakeWindow(TWindowsObject* window);
};

TApplication* GetApplicationObject();
