// Table entries shared by the tests.

#include "test_window.h"

// Lists the test window's handlers in lookup order; WM_LBUTTONDOWN stands twice, and tests expect
// only its first entry to run.
const ResponseEntry<TestWnd> TestWnd::table[] = {
    {ResponseKey::Child(7), &TestWnd::HandleChild7},
    {ResponseKey::Child(40), &TestWnd::HandleBar},
    {ResponseKey::Message(WM_LBUTTONDOWN), &TestWnd::WMLButtonDown},
    {ResponseKey::Message(WM_LBUTTONDOWN), &TestWnd::WMLButtonDownAgain},
    {ResponseKey::Message(WM_SIZE), &TestWnd::WMSize},
    {ResponseKey::Message(WM_COMMAND), &TestWnd::WMCommand},
    {ResponseKey::Command(7), &TestWnd::CMSeven},
    {ResponseKey::Command(300), &TestWnd::CMQuit},
};

bool TestWnd::DispatchResponse(ResponseKey key, RTMessage msg) {
    // The first matching entry ends the search; a key without one goes to the base class.
    if (DispatchFromTable(this, table, key, msg)) return true;
    return TWindow::DispatchResponse(key, msg);
}
