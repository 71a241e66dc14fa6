#include "app/testapp.h"

#include "app/mainwnd.h"

TestApp::~TestApp() = default;

void TestApp::InitMainWindow() {
    MainWindow = new TMainWnd(nullptr, "Poltrax ver.1.0");
}
