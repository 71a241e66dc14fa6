// The menu commands, the tool modes with their pictures and cursors, and the canvas commands.

#include "app/arrow.h"
#include "app/cursors.h"
#include "fixture.h"

TEST_F(MainWindowTest, ToolCommandsChooseToolChargeAndPicture) {
    struct Case {
        int command;
        int tool, new_q, picture;
    } cases[] = {
        {100, 1, 5, 7},  {101, 1, 4, 7},  {102, 1, 3, 7},  {103, 1, 2, 7},  {104, 1, 1, 7},
        {105, 1, -1, 7}, {106, 1, -2, 7}, {107, 1, -3, 7}, {108, 1, -4, 7}, {109, 1, -5, 7},
        {200, 2, 0, 8},  {202, 3, 0, 9},  {400, 4, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // From another tool and another charge each time.
        Command(c.command == 202 ? 200 : 202);
        w->NewQ = 9;
        Command(c.command);
        EXPECT_EQ(w->Tool, c.tool);
        EXPECT_EQ(w->ToolPicture, c.picture);
        EXPECT_EQ(w->NewQ, c.new_q == 0 ? 9 : c.new_q);
    }
}

TEST_F(MainWindowTest, OtherCommandsLeaveToolChargeAndPictureAlone) {
    Command(106);
    Command(202);  // tool 3 with NewQ -2
    ClickCanvas(300, 300);
    for (int command : {110, 111, 201, 203, 210, 300, 301, 302, 303}) {
        SCOPED_TRACE(command);
        if (command == 300) host.answer_message_box(IDNO);
        if (command == 301) host.answer_message_box(IDOK);
        if (command == 302 || command == 303) host.cancel_file_dialog();
        Command(command);
        EXPECT_EQ(w->Tool, 3);
        EXPECT_EQ(w->NewQ, -2);
        EXPECT_EQ(w->ToolPicture, 9);
        EXPECT_TRUE(host.main_window_exists());
    }
    // 300 asked the closing question and 301 showed the About box.
    ASSERT_EQ(host.message_boxes().size(), 2u);
    EXPECT_EQ(host.message_boxes()[0].caption, "Poltrax");
    EXPECT_EQ(host.message_boxes()[1].caption, "O programie...");
}

// After every command of the menu the next paint redraws the tool-picture square
// (10, 340)-(90, 420); a tool command redraws nothing else.
TEST_F(MainWindowTest, EveryCommandRepaintsTheToolPicture) {
    const int commands[] = {
        100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
        200, 201, 202, 203, 210, 300, 301, 302, 303, 400, 999};  // a number without a handler
    for (int command : commands) {
        SCOPED_TRACE(command);
        MarkScreen(10, 340);
        MarkScreen(89, 419);
        MarkScreen(50, 380);
        MarkScreen(50, 425);
        if (command == 300) host.answer_message_box(IDNO);
        if (command == 301) host.answer_message_box(IDOK);
        if (command == 302 || command == 303) host.cancel_file_dialog();
        Command(command);
        EXPECT_NE(Screen(10, 340), kSentinel);
        EXPECT_NE(Screen(89, 419), kSentinel);
        EXPECT_NE(Screen(50, 380), kSentinel);
        const bool whole_window =
            command == 110 || command == 111 || command == 201 || command == 210;
        if (whole_window) {
            EXPECT_NE(Screen(50, 425), kSentinel);
        } else {
            EXPECT_EQ(Screen(50, 425), kSentinel);
        }
    }
}

TEST_F(MainWindowTest, CursorIsTheArrowOverThePanelAndTheToolsOverTheView) {
    const struct {
        int command;
        HCURSOR* cursor;
    } tools[] = {{104, &Q_Cursor}, {200, &V_Cursor}, {202, &E_Cursor}, {400, &L_Cursor}};
    ASSERT_NE(Arr_Cursor, nullptr);
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.command);
        ASSERT_NE(*tool.cursor, nullptr);
        EXPECT_NE(*tool.cursor, Arr_Cursor);
        Command(tool.command);
        host.move_mouse(101, 200);
        host.pump();
        EXPECT_EQ(host.cursor(), *tool.cursor);
        host.move_mouse(100, 200);
        host.pump();
        EXPECT_EQ(host.cursor(), Arr_Cursor);
        host.move_mouse(500, 10);
        host.pump();
        EXPECT_EQ(host.cursor(), *tool.cursor);
        host.move_mouse(3, 10);
        host.pump();
        EXPECT_EQ(host.cursor(), Arr_Cursor);
    }
    EXPECT_NE(Q_Cursor, V_Cursor);
    EXPECT_NE(E_Cursor, L_Cursor);
    EXPECT_NE(Dig_Cursor, nullptr);
}

TEST_F(MainWindowTest, RemoveLastOnAnEmptyTableLeavesACleanGrid) {
    Command(200);
    ClickCanvas(333, 222);  // a line down the canvas
    ASSERT_EQ(Canvas(333, 500), kBlue);
    Command(111);
    EXPECT_EQ(w->NQ, 0);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x) ASSERT_EQ(Canvas(x, y), GridPixel(x, y)) << x << ", " << y;
    EXPECT_EQ(Screen(ClientX(333), ClientY(500)), GridPixel(333, 500));
}

// The canvas commands against a reference canvas made from the grid and the charges alone.
TEST_F(MainWindowTest, CanvasCommandsKeepExactlyGridAndCharges) {
    Command(107);
    ClickCanvas(300, 300);
    Command(102);
    ClickCanvas(420, 333);
    Command(104);
    ClickCanvas(480, 260);
    Command(200);
    ClickCanvas(350, 300);
    ClickCanvas(333, 222);
    ASSERT_EQ(w->NQ, 3);

    HDC reference = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 800, 800);
    HBITMAP old = SelectObject(reference, bitmap);
    auto expect_canvas_is = [&](int charges) {
        w->MakeGrid(reference, 1);
        for (int i = 0; i < charges; ++i) w->Q[i].Draw(reference);
        int bad = 0;
        for (int y = 0; y < 800 && bad < 5; ++y)
            for (int x = 0; x < 800 && bad < 5; ++x)
                if (Canvas(x, y) != bitmap->row(y)[x]) {
                    ++bad;
                    ADD_FAILURE() << "canvas (" << x << ", " << y << ") have " << Hex(Canvas(x, y))
                                  << " want " << Hex(bitmap->row(y)[x]);
                }
    };

    Command(210);  // lines away, charges kept
    EXPECT_EQ(w->NQ, 3);
    expect_canvas_is(3);
    EXPECT_EQ(Screen(ClientX(333), ClientY(500)), GridPixel(333, 500));

    Command(111);  // the last charge away
    EXPECT_EQ(w->NQ, 2);
    expect_canvas_is(2);

    Command(110);  // all charges away
    EXPECT_EQ(w->NQ, 0);
    expect_canvas_is(0);
    EXPECT_EQ(Screen(ClientX(300), ClientY(295)), GridPixel(300, 295));

    SelectObject(reference, old);
    DeleteObject(bitmap);
    DeleteDC(reference);
}

// An arrow recorded on the screen is taken away by the next command that leaves the
// test-charge tool; the canvas is not touched.
TEST_F(MainWindowTest, LeavingTheTestChargeToolRemovesItsArrow) {
    Command(400);
    const std::vector<COLORREF> before = host.surface()->bits;
    const std::vector<COLORREF> canvas = CanvasBits();
    OldX = 300, OldY = 210, OldDX = 400, OldDY = 210;
    AX1 = 395, AY1 = 205, AX2 = 395, AY2 = 215;
    XorArrowFigure(w->HWindow);
    ASSERT_EQ(Screen(337, 210), kRed);  // NOT-XOR of red over white

    Command(400);  // staying with the tool forgets the record without drawing
    EXPECT_EQ(OldX, 0);
    EXPECT_EQ(Screen(337, 210), kRed);
    OldX = 300, OldY = 210, OldDX = 400, OldDY = 210;

    Command(200);
    EXPECT_EQ(OldX, 0);
    EXPECT_EQ(OldY, 0);
    EXPECT_EQ(OldDX, 0);
    EXPECT_EQ(OldDY, 0);
    EXPECT_TRUE(host.surface()->bits == before);
    EXPECT_TRUE(CanvasBits() == canvas);
}
