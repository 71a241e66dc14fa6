#pragma once
// The application object: its only decision of its own is which main window to make.

#include "platform/owl/owl.h"

class TestApp : public TApplication {
public:
    TestApp(const char* name, HINSTANCE instance, HINSTANCE prev_instance, const char* command_line,
            int show_state)
        : TApplication(name, instance, prev_instance, command_line, show_state) {}
    ~TestApp() override;
    void InitMainWindow() override;
    // Makes and shows the main window; a command line naming a charge file loads it then.
    void InitInstance() override;
};
