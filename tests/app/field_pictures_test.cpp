// The Pole menu's arrow lattice and field lines drawn once, as the window draws them.

#include "field/field_arrows.h"
#include "field/single_field_lines.h"
#include "fixture.h"

namespace {

// Fills the table directly instead of clicking, so the canvas still lacks both charges and the
// picture command has to draw them itself.
void PlaceDipole(TMainWnd* w) {
    w->Q[0].Set(300, 400, 2);
    w->Q[1].Set(500, 400, -1);
    w->NQ = 2;
}

}  // namespace

TEST_F(MainWindowTest, FieldArrowsAreDrawnIntoTheCanvasInTheirShadesUnderTheCharges) {
    PlaceDipole(w);
    // Taken before the command runs, so both drawings start from the same pixels.
    Reference want(*w->MemBitmap);
    for (const FieldArrow& a : FieldArrows(w->Q, w->NQ)) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(a.grey, a.grey, a.grey));
        // The old pen goes back into the DC before DeleteObject, since GDI does not delete a pen
        // that is still selected.
        HPEN old = SelectObject(want.dc(), pen);
        MoveTo(want.dc(), a.x, a.y);
        // One unbroken stroke: the shaft to the tip, then around the head's two other corners and
        // back to the tip.
        LineTo(want.dc(), a.figure.tip_x, a.figure.tip_y);
        LineTo(want.dc(), a.figure.x1, a.figure.y1);
        LineTo(want.dc(), a.figure.x2, a.figure.y2);
        LineTo(want.dc(), a.figure.tip_x, a.figure.tip_y);
        SelectObject(want.dc(), old);
        DeleteObject(pen);
    }
    // Drawn last, because the charges must cover any arrow that reaches them.
    for (int i = 0; i < w->NQ; ++i) w->Q[i].Draw(want.dc());
    Command(CM_FIELDARROWS);
    EXPECT_EQ(Differences(*w->MemBitmap, want.bitmap()), "");
}

TEST_F(MainWindowTest, FieldLinesEachOnceAreDrawnGreenWithTheChargesOverThemAndTheProgressBack) {
    PlaceDipole(w);
    Reference want(*w->MemBitmap);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    HPEN old = SelectObject(want.dc(), pen);
    const auto lines =
        TraceSingleFieldLines(w->Q, w->NQ, [&](const SingleFieldLine& line, int, int) {
            // The first point only sets the pen position, so PolylineTo gets the remaining size()
            // - 1 points.
            MoveTo(want.dc(), line.path.front().x, line.path.front().y);
            PolylineTo(want.dc(), line.path.data() + 1, static_cast<DWORD>(line.path.size() - 1));
        });
    SelectObject(want.dc(), old);
    DeleteObject(pen);
    for (int i = 0; i < w->NQ; ++i) w->Q[i].Draw(want.dc());
    // Nine lines per unit around both charges would make 18 + 9 = 27; here a line joining the two
    // counts once.
    ASSERT_EQ(lines.size(), 18u);
    Command(CM_SINGLEFIELDLINES);
    EXPECT_EQ(Differences(*w->MemBitmap, want.bitmap()), "");
    EXPECT_EQ(w->Disp[READOUT_PROGRESS].shown_whole_number(), 0);
}

TEST_F(MainWindowTest, WithoutChargesNeitherPictureDrawsAnything) {
    const std::vector<COLORREF> before = CanvasBits();
    Command(CM_FIELDARROWS);
    Command(CM_SINGLEFIELDLINES);
    EXPECT_EQ(CanvasBits(), before);
}

// Each picture is one step of the history: undone it leaves the canvas as it was, redone it
// draws it again, and the Edycja menu names it.
TEST_F(MainWindowTest, EachPictureIsOneStepOfTheHistory) {
    Command(CM_CHARGE_FIRST + 3);  // +2
    ClickCanvas(300, 400);
    Command(CM_CHARGE_FIRST + 5);  // -1
    ClickCanvas(500, 400);
    struct Case {
        int command;
        const char* name;
    } cases[] = {{CM_FIELDARROWS, "&Cofnij: wektory pola"},
                 {CM_SINGLEFIELDLINES, "&Cofnij: linie sił pola (każda raz)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<COLORREF> before = CanvasBits();
        Command(c.command);
        const std::vector<COLORREF> after = CanvasBits();
        // Without this check a command that drew nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(after, before);
        EXPECT_EQ(GetMenuItemText(GetMenu(w->HWindow), CM_UNDO), std::string(c.name));
        Command(CM_UNDO);
        EXPECT_EQ(CanvasBits(), before);
        Command(CM_REDO);
        EXPECT_EQ(CanvasBits(), after);
        // Leaves only the two charges on the canvas, so the next picture starts from the same
        // state.
        Command(CM_UNDO);
    }
}
