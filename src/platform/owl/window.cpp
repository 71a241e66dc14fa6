// Window objects: creation, dispatch through the response tables, the defaults, closing.

#include <algorithm>

#include "platform/owl/application.h"
#include "platform/owl/window.h"

namespace {

// Handlers run nested (a paint inside UpdateWindow, a message sent by the host); an object shut
// down inside one is deleted only once the outermost handling has returned to the loop.
int g_dispatch_depth = 0;
// Objects shut down during a handler, waiting to be deleted; ShutDownWindow adds each one once,
// and the destructor takes it out again.
std::vector<TWindowsObject*> g_condemned;

// The list is read afresh each round because a delete can shorten it: when a parent and its child
// are both waiting, deleting the parent also deletes the child, whose destructor removes its
// entry. An iterator held across the delete would not survive that.
void DeleteCondemned() {
    while (!g_condemned.empty()) {
        TWindowsObject* object = g_condemned.back();
        g_condemned.pop_back();
        delete object;
    }
}

bool IsMainWindowOf(const TWindowsObject* object) {
    return object->Module && object->Module->MainWindow == object;
}

// The main window's closing is the application's to agree to; any other window's its own.
BOOL AgreesToClose(TWindowsObject* object) {
    return IsMainWindowOf(object) ? object->Module->CanClose() : object->CanClose();
}

LRESULT LibraryWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TWindowsObject* object = WindowObjectOf(hwnd);
    if (!object) return DefWindowProc(hwnd, message, wParam, lParam);
    ++g_dispatch_depth;
    // The object must outlive this call, since it is used again below. ShutDownWindow keeps to
    // that by only listing the object while the depth is above zero.
    LRESULT result = DispatchToObject(object, MSG{hwnd, message, wParam, lParam});
    if (message == WM_DESTROY) {
        // The object outlives its window; it must not reach the handle again.
        object->HWindow = nullptr;
        SetWindowData(hwnd, nullptr);
        if (IsMainWindowOf(object)) PostQuitMessage(object->Module->Status);
    }
    --g_dispatch_depth;
    // A nested call leaves the list alone because handlers further out may still be running on a
    // listed object.
    if (g_dispatch_depth == 0) DeleteCondemned();
    return result;
}

}  // namespace

LRESULT DispatchToObject(TWindowsObject* object, const MSG& msg) {
    TMessage message;
    message.Receiver = msg.hwnd;
    message.Message = msg.message;
    message.WParam = msg.wParam;
    message.LParam = msg.lParam;
    // The bool answer is dropped; what the sender gets is Result, which stays 0 unless a handler
    // sets it.
    object->DispatchResponse(ResponseKey::Message(msg.message), message);
    return message.Result;
}

TWindowsObject* WindowObjectOf(HWND hwnd) {
    return static_cast<TWindowsObject*>(GetWindowData(hwnd));
}

// ---------------------------------------------------------------------------------------------
// TWindowsObject

TWindowsObject::TWindowsObject(TWindowsObject* parent, TApplication* module)
    : Parent(parent), Module(module ? module : GetApplicationObject()) {
    // Joining the parent's list also hands over ownership: the parent's destructor deletes its
    // children, so a child with a parent must be made with new.
    if (Parent) Parent->Children.push_back(this);
}

TWindowsObject::~TWindowsObject() {
    // A copy, because each child's destructor erases itself from Children while this loop runs.
    std::vector<TWindowsObject*> children = Children;
    for (TWindowsObject* child : children) delete child;
    if (HWindow) {
        // Virtual handlers are gone by now: the window goes without reaching this object.
        HWND hwnd = HWindow;
        SetWindowData(hwnd, nullptr);
        HWindow = nullptr;
        DestroyWindow(hwnd);
    }
    if (Parent) {
        auto& siblings = Parent->Children;
        // Without this the parent would later delete this object a second time.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Module is read here, so the application object must outlive its windows.
    if (IsMainWindowOf(this)) Module->MainWindow = nullptr;
    // A waiting object can also be deleted by its parent; left in the list, it would be deleted
    // again by DeleteCondemned.
    g_condemned.erase(std::remove(g_condemned.begin(), g_condemned.end(), this), g_condemned.end());
}

int TWindowsObject::GetId() const { return Attr.Id; }

void TWindowsObject::GetWindowClass(WNDCLASS& window_class) {
    window_class.lpfnWndProc = LibraryWindowProc;
    window_class.hInstance = Module ? Module->hInstance : nullptr;
}

const char* TWindowsObject::GetClassName() { return "WindowsObject"; }

BOOL TWindowsObject::Register() {
    HINSTANCE instance = Module ? Module->hInstance : nullptr;
    // A class name is registered once and then reused. A subclass with its own GetWindowClass
    // therefore needs its own GetClassName too, or it gets the settings of whichever class
    // registered the name first.
    if (GetClassInfo(instance, GetClassName(), nullptr)) return TRUE;
    WNDCLASS window_class;
    GetWindowClass(window_class);
    // Covers an override of GetWindowClass that does not call the base.
    if (!window_class.lpfnWndProc) window_class.lpfnWndProc = LibraryWindowProc;
    window_class.lpszClassName = GetClassName();
    return RegisterClass(&window_class);
}

void TWindowsObject::Attach() {
    // The object is stored before the procedure is set, so that LibraryWindowProc can find it from
    // its first message on.
    SetWindowData(HWindow, this);
    SetWindowProc(HWindow, LibraryWindowProc);
}

BOOL TWindowsObject::Create() {
    // A second call is harmless to the window: it reports success without running SetupWindow
    // again.
    if (HWindow) return TRUE;
    if (!Register()) return FALSE;
    if (!CreateHandle() || !HWindow) return FALSE;
    Attach();
    // SetupWindow runs last because it needs HWindow both bound and valid: children take it as
    // their parent handle.
    SetupWindow();
    return TRUE;
}

void TWindowsObject::SetupWindow() {
    // The copy keeps the loop valid if a child's setup adds siblings; those are not created by
    // this loop. A child that fails to create does not make the parent fail.
    std::vector<TWindowsObject*> children = Children;
    for (TWindowsObject* child : children) child->Create();
}

BOOL TWindowsObject::CanClose() {
    // Stops at the first refusal, so later children are not asked; with no children the answer is
    // TRUE.
    for (TWindowsObject* child : Children)
        if (!child->CanClose()) return FALSE;
    return TRUE;
}

void TWindowsObject::CloseWindow() {
    if (AgreesToClose(this)) ShutDownWindow();
}

void TWindowsObject::Destroy() {
    if (HWindow) DestroyWindow(HWindow);
}

// Outside message handling the object is gone when this returns, so a caller must not touch it
// afterwards; the same holds for CloseWindow.
void TWindowsObject::ShutDownWindow() {
    // The window goes first, while the object is still whole, so its WM_DESTROY handling can still
    // reach the virtual handlers.
    Destroy();
    if (g_dispatch_depth > 0) {
        if (std::find(g_condemned.begin(), g_condemned.end(), this) == g_condemned.end())
            g_condemned.push_back(this);
    } else {
        delete this;
    }
}

void TWindowsObject::Show(int show_state) {
    if (HWindow) ShowWindow(HWindow, show_state);
}

bool TWindowsObject::DispatchResponse(ResponseKey key, RTMessage msg) {
    if (key.kind != ResponseKey::Kind::Message) return false;  // no entry: nothing happens
    switch (key.value) {
        case WM_COMMAND: WMCommand(msg); return true;
        case WM_CLOSE:
            // The close box and the system menu ask the same question as the program's own command.
            CloseWindow();
            return true;
        // Only answers the question; nothing is destroyed until WM_ENDSESSION.
        case WM_QUERYENDSESSION: msg.Result = AgreesToClose(this) ? TRUE : FALSE; return true;
        case WM_ENDSESSION:
            // A zero WParam means the session is not ending after all, so the window stays.
            if (msg.WParam && IsMainWindowOf(this)) ShutDownWindow();
            return true;
        default: DefWndProc(msg); return true;
    }
}

void TWindowsObject::WMCommand(RTMessage msg) {
    // Goes back through the virtual DispatchResponse so that a derived class's table is searched.
    // For WParam 101 the key is Command 101; if no entry takes it, the base returns false because
    // the kind is no longer Message, so this does not loop.
    DispatchResponse(ResponseKey::Command(msg.WParam), msg);
}

void TWindowsObject::DefWndProc(RTMessage msg) {
    msg.Result = DefWindowProc(msg.Receiver, msg.Message, msg.WParam, msg.LParam);
}

// ---------------------------------------------------------------------------------------------
// TWindow

TWindow::TWindow(TWindowsObject* parent, const char* title, TApplication* module)
    : TWindowsObject(parent, module) {
    // A std::string must not be built from a null pointer.
    Title = title ? title : "";
    if (parent) {
        // Position and size stay 0 for a child until its creator fills in Attr, which must happen
        // before Create.
        Attr.Style = WS_CHILD | WS_VISIBLE;
    } else {
        Attr.Style = WS_OVERLAPPEDWINDOW;
        Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
    }
}

TWindow::~TWindow() = default;

void TWindow::AssignMenu(ResourceName menu_name) { Attr.Menu = menu_name; }

void TWindow::GetWindowClass(WNDCLASS& window_class) {
    // The base supplies the window procedure and instance; the lines below add only appearance.
    TWindowsObject::GetWindowClass(window_class);
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    window_class.hbrBackground = SysColorBackground(COLOR_WINDOW);
}

const char* TWindow::GetClassName() { return "Window"; }

BOOL TWindow::CreateHandle() {
    HINSTANCE instance = Module ? Module->hInstance : nullptr;
    HMENU menu = nullptr;
    if (Attr.Menu.name || Attr.Menu.id) menu = LoadMenu(instance, Attr.Menu);
    // The parent's window has to exist by now, which creating children from SetupWindow ensures.
    HWND parent = Parent ? Parent->HWindow : nullptr;
    HWindow = CreateWindow(GetClassName(), Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W,
                           Attr.H, parent, menu, Attr.Id, instance);
    return HWindow ? TRUE : FALSE;
}

bool TWindow::DispatchResponse(ResponseKey key, RTMessage msg) {
    if (key.kind == ResponseKey::Kind::Message) {
        // Taken before the base class, whose default case would pass both messages to
        // DefWindowProc.
        if (key.value == WM_PAINT) {
            WMPaint(msg);
            return true;
        }
        if (key.value == WM_SIZE) {
            WMSize(msg);
            return true;
        }
    }
    return TWindowsObject::DispatchResponse(key, msg);
}

void TWindow::Paint(HDC, PAINTSTRUCT&) {}

// An override of Paint draws inside the BeginPaint and EndPaint pair made here. An override of
// WMPaint takes over that pair, and without it the window's update region stays invalid and paint
// messages keep coming.
void TWindow::WMPaint(RTMessage) {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(HWindow, &paint);
    if (hdc) Paint(hdc, paint);
    EndPaint(HWindow, &paint);
}

// Does nothing, and WM_SIZE does not go on to DefWndProc either; an override need not call it.
void TWindow::WMSize(RTMessage) {}
