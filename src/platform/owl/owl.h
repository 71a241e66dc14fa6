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

// Run's status when the main window could not be made.
constexpr int EM_INVALIDMAINWINDOW = -1;

class TWindowsObject {
public:
    // The module defaults to the application being run.
    explicit TWindowsObject(TWindowsObject* parent, TApplication* module = nullptr);
    virtual ~TWindowsObject();
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;

    HWND HWindow = nullptr;
    TWindowsObject* Parent = nullptr;
    TApplication* Module = nullptr;
    std::string Title;

    // Makes the window (and its children), running SetupWindow during creation.
    virtual BOOL Create();
    virtual void SetupWindow();  // the default creates the children's windows
    virtual BOOL CanClose();     // the default asks every child
    // Destroys the window when CanClose agrees; for the main window the application's
    // CanClose is asked, and destroying it ends the message loop.
    virtual void CloseWindow();
    // Destroys the window and deletes this object. While a message is being handled the
    // deletion waits until the handling has returned, so a handler may go on after closing.
    virtual void ShutDownWindow();
    virtual void Destroy();      // destroys the window, keeps the object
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

    TWindowAttr Attr;

protected:
    virtual void GetWindowClass(WNDCLASS& window_class);
    virtual const char* GetClassName();
    virtual BOOL Register();
    virtual BOOL CreateHandle() = 0;  // makes HWindow
    // Binds the new HWindow to this object, so that its messages come to DispatchResponse.
    void Attach();
};

// Hands a window message to its object: a TMessage asked of DispatchResponse with the
// message's own key; returns the message's result.
LRESULT DispatchToObject(TWindowsObject* object, const MSG& msg);
// The object a window belongs to; null for a window made outside the library.
TWindowsObject* WindowObjectOf(HWND hwnd);

class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* parent, const char* title, TApplication* module = nullptr);
    ~TWindow() override;

    void AssignMenu(ResourceName menu_name);
    // Painting, size, close and the other window messages without an entry of their own.
    bool DispatchResponse(ResponseKey key, RTMessage msg) override;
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
    // Keeps the position inside the new range. A range whose high end lies below its low end
    // (a view larger than what it scrolls) holds the position at the low end.
    void SetRange(int low, int high);
    int GetPosition() const;
    void SetPosition(int position);  // clamped to the range
    // Moves the position by delta, clamped; returns the distance actually moved.
    int DeltaPos(int delta);

    // One scroll action (an SB_ code, with the thumb's position for SB_THUMBPOSITION and
    // SB_THUMBTRACK). SB_ENDSCROLL passes the message on to the parent as the notification of
    // this bar's id.
    void ScrollAction(int code, int thumb_position);

    bool DispatchResponse(ResponseKey key, RTMessage msg) override;
    bool Horizontal() const { return is_horizontal_; }

protected:
    const char* GetClassName() override;

private:
    int Clamp(int position) const;
    void ShowState();  // tells the host what the bar shows now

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
    // Makes and shows the main window and runs the loop until the quit message, whose
    // parameter becomes Status. It also returns when the host says no input can ever come
    // (a headless script that has run out); the main window then still exists.
    virtual void Run();
    virtual void MessageLoop();
    // Called once each time the queue runs empty, before waiting for input.
    virtual BOOL IdleAction();
    virtual BOOL CanClose();       // asks the main window

    // Creates the object's window; on failure deletes the object and returns null.
    TWindowsObject* MakeWindow(TWindowsObject* window);
};

TApplication* GetApplicationObject();
