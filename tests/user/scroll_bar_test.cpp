// The scroll bar moves itself by its steps, stays in its range, and tells its parent only when
// an action has ended.

#include "test_window.h"

class ScrollBarTest : public WindowTest {
protected:
    void SetUp() override {
        host.set_client_size(200, 100);
        window = new TestWnd(log, &destroyed);
        window->bar = new TScrollBar(window, 40, 10, 84, 190, 16, TRUE);
        window->bar->LineMagnitude = 50;
        window->bar->PageMagnitude = 50;
        ASSERT_TRUE(window->Create());
        window->Show(SW_SHOWNORMAL);
        host.pump();
        bar = window->bar;
    }
    TScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, SetupGivesTheRangeZeroToHundredAndTheHostShowsIt) {
    int low = -1, high = -1;
    bar->GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    const HeadlessHost::ScrollBar* shown = host.scroll_bar(true);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->high, 100);
    EXPECT_EQ(shown->line_step, 50);
    EXPECT_EQ(shown->place.left, 10);
    EXPECT_EQ(shown->place.bottom, 100);
    EXPECT_EQ(GetDlgCtrlID(bar->HWindow), 40);
}

TEST_F(ScrollBarTest, ActionsMoveByTheirStepsAndClamp) {
    bar->SetRange(0, 120);
    bar->SetPosition(30);
    struct Case {
        int code;
        int thumb;
        int want;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 0, 80},       {SB_LINEDOWN, 0, 120},  // clamped at the high end
        {SB_PAGEUP, 0, 70},         {SB_LINEUP, 0, 20},        {SB_LINEUP, 0, 0},
        {SB_THUMBPOSITION, 95, 95}, {SB_THUMBTRACK, 500, 120}, {SB_TOP, 0, 0},
        {SB_BOTTOM, 0, 120},        {SB_PAGEDOWN, 0, 120},
    };
    for (const Case& c : cases) {
        host.scroll(true, c.code, c.thumb);
        host.pump();
        EXPECT_EQ(bar->GetPosition(), c.want) << "code " << c.code;
        EXPECT_EQ(host.scroll_bar(true)->position, c.want) << "code " << c.code;
    }
}

TEST_F(ScrollBarTest, ParentHearsOnlyTheEndOfAnAction) {
    log.clear();
    // A drag: many thumb moves, then the end.
    host.scroll_message(true, SB_THUMBTRACK, 10);
    host.scroll_message(true, SB_THUMBTRACK, 40);
    host.scroll_message(true, SB_THUMBPOSITION, 60);
    host.pump();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bar->GetPosition(), 60);
    host.scroll_message(true, SB_ENDSCROLL);
    host.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"bar end 8"}));
    EXPECT_EQ(window->bar_positions, (std::vector<int>{60}));
}

TEST_F(ScrollBarTest, RangeChangesClampThePositionButKeepItOtherwise) {
    bar->SetPosition(90);
    bar->SetRange(0, 200);
    EXPECT_EQ(bar->GetPosition(), 90);
    bar->SetRange(0, 40);
    EXPECT_EQ(bar->GetPosition(), 40);
    bar->SetPosition(-7);
    EXPECT_EQ(bar->GetPosition(), 0);
    // A view larger than what it scrolls gives a range below its start: the bar stays at the
    // low end whatever is asked.
    bar->SetRange(0, -60);
    bar->SetPosition(-30);
    EXPECT_EQ(bar->GetPosition(), 0);
    host.scroll(true, SB_LINEDOWN);
    host.pump();
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(host.scroll_bar(true)->high, 0);
}
