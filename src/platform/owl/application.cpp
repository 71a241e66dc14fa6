// The application object: making the main window and the message loop.

#include <cstdint>

#include "platform/owl/application.h"
#include "platform/owl/window.h"
#include "platform/user/host.h"

namespace {
TApplication* g_application = nullptr;
}

TApplication* GetApplicationObject() { return g_application; }

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE prev_instance,
                           const char* command_line, int show_state)
    : Name(name ? name : ""), hInstance(instance), hPrevInstance(prev_instance),
      lpCmdLine(command_line ? command_line : ""), nCmdShow(show_state) {
    g_application = this;
}

TApplication::~TApplication() {
    // The global pointer is still set here, so code that runs while the window is destroyed can
    // reach the application.
    delete MainWindow;  // clears MainWindow itself
    if (g_application == this) g_application = nullptr;
}

void TApplication::InitApplication() {}

void TApplication::InitInstance() {
    InitMainWindow();
    // InitMainWindow only has to set the object; its window is created here. The result is stored
    // back because a failed object has been deleted, and MainWindow must not go on pointing at it.
    MainWindow = MakeWindow(MainWindow);
    if (MainWindow)
        MainWindow->Show(nCmdShow);
    else
        Status = EM_INVALIDMAINWINDOW;
}

void TApplication::InitMainWindow() { MainWindow = new TWindow(nullptr, Name.c_str(), this); }

TWindowsObject* TApplication::MakeWindow(TWindowsObject* window) {
    if (window && window->Create()) return window;
    delete window;
    return nullptr;
}

void TApplication::Run() {
    if (!hPrevInstance) InitApplication();
    if (Status == 0) InitInstance();
    // A failed main window leaves Status at -1, so the loop is skipped and that value stays as the
    // result.
    if (Status == 0) MessageLoop();
}

void TApplication::MessageLoop() {
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg)) {
            if (msg.message == WM_QUIT) {
                // Only the low 16 bits count, read as signed: 0xFFFF becomes -1.
                Status = static_cast<std::int16_t>(msg.wParam);
                return;
            }
            DispatchMessage(&msg);
            // Messages are drained before any idle work is done.
            continue;
        }
        IdleAction();
        if (PeekMessage(&msg, FALSE)) continue;  // the idle action made work of its own
        // Nothing to do: wait for the desktop without using the processor.
        if (!CurrentHost().wait_for_input()) return;
    }
}

// The loop ignores the result, so an override can't ask for another call by returning TRUE.
BOOL TApplication::IdleAction() { return FALSE; }

BOOL TApplication::CanClose() { return MainWindow ? MainWindow->CanClose() : TRUE; }
