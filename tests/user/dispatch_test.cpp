// Messages reach the window one at a time, through its response table in the table's order.

#include "test_window.h"

TEST_F(WindowTest, MessagesAreHandledInOrderOfPosting) {
    MakeWindow(8, 4);
    log.clear();
    host.mouse(WM_LBUTTONDOWN, 3, 2);
    host.post_command(7);
    host.mouse(WM_LBUTTONDOWN, -3, -20);  // coordinates are signed words
    EXPECT_EQ(host.pump(), 3);
    EXPECT_EQ(
        log, (std::vector<std::string>{"down 3,2", "command 7", "after command 7", "down -3,-20"}));
}

TEST_F(WindowTest, CommandsGoThroughTheWindowsOwnHandlingThenTheDefault) {
    MakeWindow(8, 4);
    log.clear();
    host.post_command(50);   // handled by WMCommand itself
    host.post_command(999);  // no entry: the default handling does nothing
    host.post_command(7);    // found by the default handling in the table
    host.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"own 50", "after command 50", "after command 999",
                                             "command 7", "after command 7"}));
}

TEST_F(WindowTest, ChildNotificationsAndCommandsOfTheSameNumberStayApart) {
    MakeWindow(8, 4);
    log.clear();
    TMessage msg;
    EXPECT_TRUE(window->DispatchResponse(ResponseKey::Child(7), msg));
    EXPECT_FALSE(window->DispatchResponse(ResponseKey::Child(8), msg));
    EXPECT_TRUE(window->DispatchResponse(ResponseKey::Command(7), msg));
    EXPECT_EQ(log, (std::vector<std::string>{"child 7", "command 7"}));
}

TEST_F(WindowTest, MessagesForADestroyedWindowAreDropped) {
    MakeWindow(8, 4);
    HWND hwnd = window->HWindow;
    host.mouse(WM_LBUTTONDOWN, 1, 1);
    window->Destroy();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(window->HWindow, nullptr);
    log.clear();
    host.pump();
    EXPECT_TRUE(log.empty());
}
