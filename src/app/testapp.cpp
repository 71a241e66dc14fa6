/*
 * Creates the TMainWnd and, once start-up has left status 0, hands it a nonempty command line to
 * open.
 */
#include "app/testapp.h"

#include "app/mainwnd.h"

TestApp::~TestApp() = default;

void TestApp::InitMainWindow() { MainWindow = new TMainWnd(nullptr, "Poltrax ver.1.0"); }

void TestApp::InitInstance() {
    TApplication::InitInstance();
    if (Status == 0 && !lpCmdLine.empty())
        static_cast<TMainWnd*>(MainWindow)->OpenAtStart(lpCmdLine);
}
