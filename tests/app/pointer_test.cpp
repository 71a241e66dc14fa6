// The pointer over the main window: position readouts, the right-button probe and the
// test-charge arrow, on the headless host.

#include <cstdint>

#include "app/arrow.h"
#include "app/cursors.h"
#include "field/probe.h"
#include "fixture.h"

namespace {

// Whether the readout shows the value: its digits and point are those of the value.

class Pointer : public MainWindowTest {
protected:
    void Move(int x, int y) {
        host.move_mouse(x, y);
        host.pump();
    }
    void MoveOverCanvas(int x, int y) { Move(ClientX(x), ClientY(y)); }
    void Mouse(UINT message, int x, int y) {
        host.mouse(message, x, y);
        host.pump();
    }
    void AddCharge(int x, int y, int q) {
        w->Q[w->NQ].Set(x, y, q);
        w->Q[w->NQ].Draw(w->MemDC);
        ++w->NQ;
    }
    // The client surface over the view, row by row.
    std::vector<COLORREF> View() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < w->ViewH; ++y)
            for (int x = PANEL_WIDTH; x < PANEL_WIDTH + w->ViewW; ++x) out.push_back(Screen(x, y));
        return out;
    }
    ProbeReading ProbeAt(int cx, int cy) {
        return ProbeField([this](int x, int y) { return w->GetGlobalV(x, y); }, cx, cy);
    }
    void ExpectFieldReadouts(const ProbeReading& r) {
        EXPECT_TRUE(Shows(w->Disp[2], r.V)) << r.V;
        EXPECT_TRUE(Shows(w->Disp[3], r.E)) << r.E;
        EXPECT_TRUE(Shows(w->Disp[4], r.Ex)) << r.Ex;
        EXPECT_TRUE(Shows(w->Disp[5], r.Ey)) << r.Ey;
    }
};

TEST_F(Pointer, ShowsThePositionInGridUnitsAboutTheCanvasCentre) {
    // A client area larger than the canvas, so that every canvas point lies right of the panel.
    host.resize(1300, 1100);
    host.pump();
    ASSERT_LT(w->ScrollX, 0);
    struct Case {
        int cx, cy;
        float x, y;
    };
    for (const Case c : {Case{400, 400, 0.0f, 0.0f}, Case{0, 0, -8.0f, 8.0f},
                         Case{800, 800, 8.0f, -8.0f}, Case{401, 399, 0.02f, 0.02f}}) {
        MoveOverCanvas(c.cx, c.cy);
        EXPECT_TRUE(Shows(w->Disp[0], c.x)) << c.cx;
        EXPECT_TRUE(Shows(w->Disp[1], c.y)) << c.cy;
    }
}

TEST_F(Pointer, WorksThePositionOutInSixteenBitWords) {
    // Client x 3650 with ScrollX 150: 3800 * 10 - 5000 = 33000 does not fit a 16-bit word and
    // comes out as -32536, so the readout shows -32536 / 5 / 100.
    ASSERT_EQ(w->ScrollX, 150);
    Move(3650, 10);
    EXPECT_TRUE(Shows(w->Disp[0], -65.07f));
    EXPECT_TRUE(Shows(w->Disp[1], 4.8f));
}

TEST_F(Pointer, LeavesReadoutsAndArrowAloneOverThePanelEdge) {
    Command(CM_TESTCHARGE);
    Move(250, 150);  // canvas (300, 300): (-2, 2)
    ASSERT_TRUE(Shows(w->Disp[0], -2.0f));
    ASSERT_TRUE(Shows(w->Disp[1], 2.0f));
    EXPECT_EQ(host.cursor(), L_Cursor);
    const std::vector<COLORREF> with_arrow = View();
    Move(100, 60);
    EXPECT_TRUE(Shows(w->Disp[0], -2.0f));
    EXPECT_TRUE(Shows(w->Disp[1], 2.0f));
    EXPECT_EQ(OldX, 250);
    EXPECT_EQ(View(), with_arrow);
    EXPECT_EQ(host.cursor(), Arr_Cursor);
    Move(101, 60);  // canvas (151, 210)
    EXPECT_TRUE(Shows(w->Disp[0], -4.98f));
    EXPECT_TRUE(Shows(w->Disp[1], 3.8f));
    EXPECT_EQ(OldX, 101);
    EXPECT_NE(View(), with_arrow);
    EXPECT_EQ(host.cursor(), L_Cursor);
}

TEST_F(Pointer, ProbesWhileTheRightButtonIsHeldAlsoOverThePanel) {
    AddCharge(300, 400, 2);
    AddCharge(520, 330, -3);
    host.scroll(true, SB_THUMBPOSITION, 0);  // canvas x = client x - 100
    host.pump();
    ASSERT_EQ(w->ScrollX, 0);
    Move(350, 200);  // canvas (250, 350)
    Mouse(WM_RBUTTONDOWN, 350, 200);
    ExpectFieldReadouts(ProbeAt(250, 350));
    EXPECT_EQ(w->Probing, 1);
    EXPECT_EQ(host.cursor(), Dig_Cursor);
    // Over the panel the probe reads left of the canvas; the position readouts stay.
    Move(40, 120);
    ExpectFieldReadouts(ProbeAt(-60, 270));
    EXPECT_TRUE(Shows(w->Disp[0], -3.0f));
    EXPECT_TRUE(Shows(w->Disp[1], 1.0f));
    EXPECT_EQ(host.cursor(), Dig_Cursor);
    // The release puts exactly the four field readouts back to 0.
    Mouse(WM_RBUTTONUP, 40, 120);
    ExpectFieldReadouts(ProbeReading{});
    EXPECT_TRUE(Shows(w->Disp[0], -3.0f));
    EXPECT_TRUE(Shows(w->Disp[1], 1.0f));
    EXPECT_EQ(w->Probing, 0);
    EXPECT_EQ(host.cursor(), Arr_Cursor);
}

TEST_F(Pointer, KeepsProbingUntilAReleaseReachesTheWindow) {
    AddCharge(400, 300, 1);
    Mouse(WM_RBUTTONDOWN, 300, 100);
    // The button is let go outside the window: no message. Later moves go on probing.
    Move(320, 150);
    EXPECT_EQ(w->Probing, 1);
    ExpectFieldReadouts(ProbeAt(370, 300));
    EXPECT_EQ(host.cursor(), Dig_Cursor);
    Mouse(WM_RBUTTONUP, 320, 150);
    EXPECT_EQ(w->Probing, 0);
    EXPECT_EQ(host.cursor(), Q_Cursor);
}

TEST_F(Pointer, DrawsOnlyTheHeadWithoutCharges) {
    Command(CM_TESTCHARGE);
    const int x = ClientX(412), y = ClientY(317);  // on white canvas, clear of the grid
    Move(x, y);
    EXPECT_EQ(OldX, x);
    EXPECT_EQ(OldY, y);
    EXPECT_EQ(OldDX, x);
    EXPECT_EQ(OldDY, y);
    EXPECT_EQ(AX1, x + 5);
    EXPECT_EQ(AY1, y - 5);
    EXPECT_EQ(AX2, x + 5);
    EXPECT_EQ(AY2, y + 5);
    std::vector<std::string> have;
    for (int dy = -6; dy <= 6; ++dy) {
        std::string row;
        for (int dx = -1; dx <= 6; ++dx) {
            const COLORREF c = Screen(x + dx, y + dy);
            row += c == kRed ? 'R' : c == kWhite ? '.' : '?';
        }
        have.push_back(row);
    }
    const std::vector<std::string> want = {
        "........", "......R.", ".....RR.", "....R.R.", "...R..R.", "..R...R.", ".R....R.",
        "..R...R.", "...R..R.", "....R.R.", ".....RR.", "......R.", "........",
    };
    EXPECT_EQ(have, want);
}

TEST_F(Pointer, TakesTheOldArrowAwayOnEveryMoveAndOnAnotherTool) {
    AddCharge(400, 300, 5);
    host.pump();
    InvalidateRect(w->HWindow, nullptr, FALSE);
    host.pump();
    const std::vector<COLORREF> canvas = CanvasBits();
    const std::vector<COLORREF> plain = View();
    Command(CM_TESTCHARGE);
    MoveOverCanvas(360, 330);
    const std::vector<COLORREF> first = View();
    EXPECT_NE(first, plain);
    // Right next to the charge the tip lies far outside the window.
    MoveOverCanvas(401, 300);
    EXPECT_GT(std::abs(OldDX - OldX), 100000);
    MoveOverCanvas(330, 250);
    MoveOverCanvas(330, 250);
    const std::vector<COLORREF> last = View();
    Command(CM_VLINES);
    EXPECT_EQ(OldX, 0);
    EXPECT_EQ(OldY, 0);
    EXPECT_EQ(View(), plain);
    EXPECT_EQ(CanvasBits(), canvas);
    // After all those moves the screen held the last arrow alone.
    Command(CM_TESTCHARGE);
    MoveOverCanvas(330, 250);
    EXPECT_EQ(View(), last);
}

TEST_F(Pointer, StampsTheArrowIntoTheCanvasInRedOnce) {
    AddCharge(300, 400, 2);
    InvalidateRect(w->HWindow, nullptr, FALSE);
    host.pump();
    const std::vector<COLORREF> canvas = CanvasBits();
    const std::vector<COLORREF> plain = View();
    Command(CM_TESTCHARGE);
    MoveOverCanvas(360, 420);
    const std::vector<COLORREF> shown = View();
    const int tip_x = OldDX;
    ClickCanvas(200, 200);  // where the click lands does not matter
    EXPECT_EQ(OldX, 0);
    EXPECT_EQ(OldY, 0);
    EXPECT_EQ(View(), shown);  // not repainted
    // The stamp is the rubber band's figure moved to canvas coordinates, in red: every pixel
    // the rubber band changed is red in the canvas, and the canvas changed nowhere else but
    // where the head's lines cross each other (drawn twice, the rubber band leaves those).
    const std::vector<COLORREF> after = CanvasBits();
    int stamped = 0, crossings = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 800; ++x) {
            const int i = y * 800 + x;
            const int vx = x - w->ScrollX, vy = y - w->ScrollY;
            const bool in_view = vx >= 0 && vx < w->ViewW && vy >= 0 && vy < w->ViewH;
            ASSERT_TRUE(in_view || after[i] == canvas[i]);
            const bool banded = in_view && shown[vy * w->ViewW + vx] != plain[vy * w->ViewW + vx];
            if (banded) {
                EXPECT_EQ(after[i], kRed) << x << ", " << y;
            }
            if (after[i] != canvas[i]) {
                EXPECT_EQ(after[i], kRed) << x << ", " << y;
                ++stamped;
                if (!banded) {
                    ++crossings;
                    EXPECT_LE(std::abs(x - (tip_x - 100 + w->ScrollX)), 6) << x;
                }
            }
        }
    }
    EXPECT_GT(stamped, 60);
    EXPECT_LE(crossings, 2);
    // A second click has no arrow to stamp.
    const std::vector<COLORREF> once = CanvasBits();
    ClickCanvas(360, 420);
    EXPECT_EQ(CanvasBits(), once);
    EXPECT_EQ(View(), shown);
}

TEST_F(Pointer, PutsARecordedArrowBackWhenTheViewIsRepainted) {
    AddCharge(400, 300, -4);
    Command(CM_CLEAR);
    const std::vector<COLORREF> plain = View();
    Command(CM_TESTCHARGE);
    MoveOverCanvas(430, 280);
    const std::vector<COLORREF> shown = View();
    // A command that repaints the whole view, then a repaint cutting through the arrow.
    Command(CM_CLEAR);
    EXPECT_EQ(View(), shown);
    RECT part{ClientX(420), 0, ClientX(433), 400};
    InvalidateRect(w->HWindow, &part, FALSE);
    host.pump();
    EXPECT_EQ(View(), shown);
    // So the next move and another tool leave nothing behind.
    MoveOverCanvas(380, 330);
    Command(CM_ELINES);
    EXPECT_EQ(View(), plain);
}

TEST_F(Pointer, ForgetsTheArrowWhenScrolledWithoutDrawingItAgain) {
    AddCharge(400, 300, 3);
    Command(CM_TESTCHARGE);
    MoveOverCanvas(430, 280);
    host.scroll(false, SB_LINEDOWN);
    host.pump();
    EXPECT_EQ(OldX, 0);
    const std::vector<COLORREF> plain = View();
    MoveOverCanvas(430, 280);
    Command(CM_VLINES);
    EXPECT_EQ(View(), plain);
}

TEST_F(Pointer, DrawsASaneArrowBesideTheStrongestCharge) {
    // A charge a file may hold: 32767 elementary charges.
    AddCharge(400, 300, 32767);
    Command(CM_CLEAR);
    const std::vector<COLORREF> plain = View();
    Command(CM_TESTCHARGE);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {0, 0}}) {
        MoveOverCanvas(400 + dx, 300 + dy);
        EXPECT_NE(View(), plain);
    }
    Command(CM_VLINES);
    EXPECT_EQ(View(), plain);
}

}  // namespace
