#pragma once
// The program's main window on a host of the tests (the headless host or one built on it), made
// the way the application makes it, with the digit font of the charges; pictures are not read,
// so the panel shows no labels. Taken down again, font and all, when it goes.

#include <memory>

#include "app/largefont.h"
#include "app/mainwnd.h"
#include "app/testapp.h"
#include "platform/host/headless/headless_host.h"
#include "resources/resources.h"

template <class Host>
struct MainWindowOn {
    MainWindowOn() {
        SetHost(&host);
        CreateFont();
        app = std::make_unique<TestApp>("PXApp", ProgramInstance(), nullptr, "", SW_SHOWNORMAL);
        app->InitInstance();
        w = static_cast<TMainWnd*>(app->MainWindow);
        if (w != nullptr) host.pump();
    }
    ~MainWindowOn() {
        app.reset();
        DeleteFonts();
        SetHost(nullptr);
    }
    MainWindowOn(const MainWindowOn&) = delete;
    MainWindowOn& operator=(const MainWindowOn&) = delete;

    Host host;
    std::unique_ptr<TestApp> app;
    TMainWnd* w = nullptr;  // null when the window could not be made
};
