#pragma once
// The base of every window object: its window, its children, its response table and the
// closing protocol.

#include <string>
#include <vector>

#include "platform/owl/message.h"
#include "platform/owl/response_table.h"
#include "platform/user/user.h"

class TWindowsObject;
class TApplication;

using PTWindowsObject = TWindowsObject*;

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
    virtual void Destroy();  // destroys the window, keeps the object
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
