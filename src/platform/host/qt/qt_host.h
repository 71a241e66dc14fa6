#pragma once
// The desktop host on Qt 6: a real top-level window with the program's menu bar, the client
// surface shown in a widget, native scroll bars, message boxes and file dialogs, and the
// program's cursors and icon. Only this folder includes Qt headers. While the program computes
// inside one message, the host keeps the window alive on the desktop and holds the user's input
// for afterwards (qt_host.cpp tells how).

#include <memory>

#include "platform/user/host.h"

// Makes the one Qt application of the process. argc and argv must outlive the host, since Qt
// keeps references to them.
std::unique_ptr<Host> MakeQtHost(int& argc, char** argv);
