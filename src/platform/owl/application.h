#pragma once
// The application object with its message loop.

#include <string>

#include "platform/owl/windows_object.h"

// Run's status when the main window could not be made.
constexpr int EM_INVALIDMAINWINDOW = -1;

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
    virtual void InitInstance();    // makes and shows the main window
    virtual void InitMainWindow();  // the default makes a plain window
    // Makes and shows the main window and runs the loop until the quit message, whose
    // parameter becomes Status. It also returns when the host says no input can ever come
    // (a headless script that has run out); the main window then still exists.
    virtual void Run();
    virtual void MessageLoop();
    // Called once each time the queue runs empty, before waiting for input.
    virtual BOOL IdleAction();
    virtual BOOL CanClose();  // asks the main window

    // Creates the object's window; on failure deletes the object and returns null.
    TWindowsObject* MakeWindow(TWindowsObject* window);
};

TApplication* GetApplicationObject();
