// The status line, the reference point, the placing dialog and the snap lattice on the main
// window: what the host is asked to show beside the client area, and that none of it reaches
// the canvas or the client surface.

#include <random>

#include "../field/layouts.h"
#include "app/arrow.h"
#include "app/status_line.h"
#include "field/probe.h"
#include "fixture.h"

namespace {

class Status : public MainWindowTest {
protected:
    void Mouse(UINT message, int x, int y, WPARAM keys = 0) {
        host.mouse(message, x, y, keys);
        host.pump();
    }
    void MoveOverCanvas(int x, int y) { Mouse(WM_MOUSEMOVE, ClientX(x), ClientY(y)); }
    void ClickCanvasWith(int x, int y, WPARAM keys) {
        Mouse(WM_LBUTTONDOWN, ClientX(x), ClientY(y), keys | MK_LBUTTON);
        Mouse(WM_LBUTTONUP, ClientX(x), ClientY(y), keys);
    }
    void Key(WPARAM key) {
        PostMessage(w->HWindow, WM_KEYDOWN, key, 0);
        host.pump();
    }
    void AddCharge(int x, int y, int q) {
        w->Q[w->NQ].Set(x, y, q);
        w->Q[w->NQ].Draw(w->MemDC);
        ++w->NQ;
    }
    ProbeReading PlainProbe(int cx, int cy) {
        return ProbeField([this](int x, int y) { return w->GetGlobalV(x, y); }, cx, cy);
    }
    StatusPoint At(int cx, int cy) { return StatusPoint{cx, cy, PlainProbe(cx, cy)}; }
    const StatusLine& Line() const {
        EXPECT_TRUE(host.status_line().has_value());
        return *host.status_line();
    }
    std::vector<COLORREF> Surface() const { return host.surface()->bits; }
};

TEST_F(Status, TheLineIsAskedForAtStartAndTheClientAreaKeepsItsSize) {
    ASSERT_TRUE(host.status_line().has_value());
    EXPECT_TRUE(Line().parts.empty());
    EXPECT_FALSE(Line().bar);
    RECT client;
    GetClientRect(w->HWindow, &client);
    EXPECT_EQ(client.right, 632);
    EXPECT_EQ(client.bottom, 434);
    EXPECT_FALSE(host.client_mark().shown);
}

TEST_F(Status, PointerFiguresAreTheProbesOnRandomLayouts) {
    std::mt19937 random(25);
    std::uniform_int_distribution<int> client_x(PANEL_WIDTH + 1, PANEL_WIDTH + 515);
    std::uniform_int_distribution<int> client_y(0, 417);
    for (int layout = 0; layout < 12; ++layout) {
        w->NQ = 0;
        for (const ladunek& c : RandomLayout(random)) AddCharge(c.x, c.y, c.q);
        for (int k = 0; k < 15; ++k) {
            const int x = client_x(random), y = client_y(random);
            const int cx = x - PANEL_WIDTH + w->ScrollX, cy = y + w->ScrollY;
            Mouse(WM_MOUSEMOVE, x, y);
            ASSERT_EQ(Line().parts.size(), 1u);
            // The window computes its fast forms; the figures are the plain probe's, which the
            // readouts show while the right button is held.
            const ProbeReading r = PlainProbe(cx, cy);
            EXPECT_EQ(Line().parts[0], PointerText(StatusPoint{cx, cy, r}))
                << "layout " << layout << " at " << cx << ", " << cy;
            EXPECT_EQ(w->StatusText(cx, cy), PointerText(StatusPoint{cx, cy, r}));
        }
    }
}

TEST_F(Status, TheLineFollowsTheFieldUnderAStillPointer) {
    MoveOverCanvas(420, 410);
    ClickCanvas(400, 400);
    ASSERT_EQ(Line().parts.size(), 1u);
    EXPECT_EQ(Line().parts[0], PointerText(At(420, 410)));
    EXPECT_NE(At(420, 410).reading.V, 0.0f);
    Command(CM_REMOVEALLQ);
    EXPECT_EQ(Line().parts[0], "x=0.40 y=-0.20 (420, 410 px)  V=0 E=0 Ex=0 Ey=0");
}

TEST_F(Status, PointerPartOnlyOverTheView) {
    MoveOverCanvas(400, 400);
    ASSERT_EQ(Line().parts.size(), 1u);
    EXPECT_EQ(Line().parts[0].substr(0, 29), "x=0.00 y=0.00 (400, 400 px)  ");
    // The panel's edge, then below the view (over the horizontal bar).
    for (auto [x, y] : {std::pair<int, int>{PANEL_WIDTH, 100}, std::pair<int, int>{300, w->ViewH},
                        std::pair<int, int>{PANEL_WIDTH + w->ViewW, 50}}) {
        Mouse(WM_MOUSEMOVE, x, y);
        EXPECT_TRUE(Line().parts.empty()) << x << ", " << y;
    }
    Mouse(WM_MOUSEMOVE, PANEL_WIDTH + 1, 0);
    EXPECT_EQ(Line().parts.size(), 1u);
    // Out of the window.
    Mouse(WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(Line().parts.empty());
}

TEST_F(Status, ShiftClickSetsTheReferenceWithAnyToolAndShiftClickOnItRemovesIt) {
    AddCharge(300, 400, 2);
    AddCharge(500, 400, -2);
    for (int command : {CM_CHARGE_FIRST, CM_VLINES, CM_ELINES, CM_TESTCHARGE}) {
        Command(command);
        const auto canvas = CanvasBits();
        const int charges = w->NQ;
        ClickCanvasWith(400, 400, MK_SHIFT);
        EXPECT_EQ(w->NQ, charges);
        EXPECT_EQ(CanvasBits(), canvas) << command;
        ASSERT_TRUE(host.client_mark().shown) << command;
        EXPECT_EQ(host.client_mark().at.x, ClientX(400));
        EXPECT_EQ(host.client_mark().at.y, ClientY(400));
        EXPECT_EQ(host.client_mark().clip.left, PANEL_WIDTH);
        EXPECT_EQ(host.client_mark().clip.right, PANEL_WIDTH + w->ViewW);
        EXPECT_EQ(host.client_mark().clip.bottom, w->ViewH);
        // A Shift+click a few pixels off the cross is on it.
        ClickCanvasWith(403, 396, MK_SHIFT);
        EXPECT_FALSE(host.client_mark().shown) << command;
        EXPECT_FALSE(w->HasReference);
    }
}

TEST_F(Status, DistanceAndPotentialDifferenceToTheReference) {
    AddCharge(300, 400, 2);
    AddCharge(500, 400, -2);
    ClickCanvasWith(400, 400, MK_SHIFT);
    MoveOverCanvas(460, 480);
    ASSERT_EQ(Line().parts.size(), 2u);
    const StatusPoint pointer = At(460, 480), reference = At(400, 400);
    EXPECT_EQ(Line().parts[0], PointerText(pointer));
    EXPECT_EQ(Line().parts[1], ReferenceText(reference, &pointer));
    // 60 by 80 pixels.
    const StatusSpan span = SpanBetween(reference, pointer);
    EXPECT_EQ(span.pixels, 100.0f);
    EXPECT_EQ(span.grid_units, 2.0f);
    EXPECT_EQ(span.potential_difference,
              static_cast<float>(double{pointer.reading.V} - double{reference.reading.V}));
    EXPECT_EQ(Line().parts[1].substr(0, 34), "do odniesienia: 2.000 (100.0 px)  ");
    // Off the view, the line says where the reference lies.
    Mouse(WM_MOUSEMOVE, 50, 50);
    ASSERT_EQ(Line().parts.size(), 1u);
    EXPECT_EQ(Line().parts[0], "odniesienie: x=0.00 y=0.00 (400, 400 px)");
    // A Shift+click elsewhere moves it; Escape takes it away, other keys do not.
    ClickCanvasWith(450, 350, MK_SHIFT);
    EXPECT_EQ(w->ReferenceX, 450);
    EXPECT_EQ(w->ReferenceY, 350);
    Key(0x41);
    EXPECT_TRUE(host.client_mark().shown);
    Key(VK_ESCAPE);
    EXPECT_FALSE(host.client_mark().shown);
    EXPECT_TRUE(Line().parts.empty());
}

TEST_F(Status, TheCrossNeverReachesTheCanvasOrTheSurface) {
    AddCharge(350, 300, 3);
    AddCharge(450, 350, -1);
    InvalidateRect(w->HWindow, nullptr, FALSE);
    host.pump();
    Command(CM_TESTCHARGE);
    MoveOverCanvas(300, 250);
    const auto canvas = CanvasBits();
    const auto surface = Surface();
    host.clear_presents();
    // Set, moved, scrolled under it, removed: nothing is drawn or shown through the surface.
    ClickCanvasWith(320, 260, MK_SHIFT);
    ClickCanvasWith(330, 270, MK_SHIFT);
    EXPECT_TRUE(host.presents().empty());
    EXPECT_EQ(Surface(), surface);
    EXPECT_EQ(CanvasBits(), canvas);
    Key(VK_ESCAPE);
    EXPECT_TRUE(host.presents().empty());
    EXPECT_EQ(Surface(), surface);
    EXPECT_EQ(CanvasBits(), canvas);

    // A stamp with the reference set under the arrow gives the canvas a stamp without it gives.
    ClickCanvasWith(300, 250, MK_SHIFT);
    Mouse(WM_LBUTTONDOWN, ClientX(300), ClientY(250));
    const auto stamped_with = CanvasBits();
    EXPECT_NE(stamped_with, canvas);
    Key(VK_ESCAPE);
    w->MakeGrid(w->MemDC, 1);
    for (int i = 0; i < w->NQ; ++i) w->Q[i].Draw(w->MemDC);
    EXPECT_EQ(CanvasBits(), canvas);
    MoveOverCanvas(300, 250);
    Mouse(WM_LBUTTONDOWN, ClientX(300), ClientY(250));
    EXPECT_EQ(CanvasBits(), stamped_with);

    // Scrolling moves the cross with the canvas point; the clip stays the view.
    ClickCanvasWith(300, 250, MK_SHIFT);
    host.scroll(true, SB_LINEDOWN);
    host.pump();
    EXPECT_EQ(host.client_mark().at.x, 300 + PANEL_WIDTH - w->ScrollX);
    EXPECT_EQ(w->ScrollX, 200);
}

TEST_F(Status, TheMapsScaleStaysUntilTheCanvasIsCleared) {
    AddCharge(400, 400, 1);
    Command(CM_AUTOVLINES);
    ASSERT_TRUE(Line().bar);
    std::vector<std::uint8_t> levels(MAP_SAMPLES * MAP_SAMPLES);
    const MapScale scale = PotentialMapOf(w->Q, w->NQ, levels.data());
    EXPECT_EQ(Line().bar_low, StatusFigure(static_cast<float>(double{PiEp} * scale.lo)));
    EXPECT_EQ(Line().bar_high, StatusFigure(static_cast<float>(double{PiEp} * scale.hi)));
    EXPECT_EQ(Line().bar_low_colour, RGB(0, 0, 0));
    EXPECT_EQ(Line().bar_high_colour, RGB(255, 0, 255));
    EXPECT_EQ(w->StatusText(400, 400).find("mapa: czarny " + Line().bar_low + ", magenta " +
                                           Line().bar_high) != std::string::npos,
              true);
    // A line drawn over the map keeps it; clearing the lines ends it.
    Command(CM_VLINES);
    ClickCanvas(450, 400);
    EXPECT_TRUE(Line().bar);
    for (int clear : {CM_CLEAR, CM_REMOVELASTQ, CM_REMOVEALLQ}) {
        Command(CM_AUTOVLINES);
        EXPECT_TRUE(Line().bar);
        Command(clear);
        EXPECT_FALSE(Line().bar) << clear;
    }
}

class Placing : public Status {
protected:
    void Place(std::vector<std::string> texts, int choice = 0) {
        host.answer_form_dialog(std::move(texts), choice);
        Command(CM_PLACECHARGE);
    }
};

TEST_F(Placing, TheDialogPlacesAsAToolOneClickThereWould) {
    Command(CM_ELINES);
    Place({"1.5", "-2", "3"});
    ASSERT_EQ(host.form_dialogs().size(), 1u);
    EXPECT_TRUE(host.form_dialogs()[0].accepted);
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].x, 475);
    EXPECT_EQ(w->Q[0].y, 500);
    EXPECT_EQ(w->Q[0].q, 3);
    // The tool and the next click's charge stay as they were.
    EXPECT_EQ(w->Tool, 3);
    EXPECT_EQ(w->NewQ, 1);
    const auto placed = CanvasBits();
    const auto shown = Surface();

    // The same charge by a click there with tool 1.
    Command(CM_REMOVEALLQ);
    Command(CM_CHARGE_FIRST + 2);  // +3
    ClickCanvas(475, 500);
    EXPECT_EQ(CanvasBits(), placed);
    Command(CM_ELINES);
    EXPECT_EQ(Surface(), shown);

    // In pixels, offered again as typed last.
    Place({"100", "700", "-5"}, 1);
    ASSERT_EQ(w->NQ, 2);
    EXPECT_EQ(w->Q[1].x, 100);
    EXPECT_EQ(w->Q[1].y, 700);
    EXPECT_EQ(w->Q[1].q, -5);
    host.cancel_form_dialog();
    Command(CM_PLACECHARGE);
    ASSERT_EQ(host.form_dialogs().size(), 3u);
    const FormDialogRequest& again = host.form_dialogs()[2].request;
    EXPECT_EQ(again.choice, 1);
    EXPECT_EQ(again.fields[0].text, "100");
    EXPECT_EQ(again.fields[1].text, "700");
    EXPECT_EQ(again.fields[2].text, "-5");
    EXPECT_EQ(w->NQ, 2);
}

TEST_F(Placing, TheDialogAndASnappedClickAreEachOneUndoableStep) {
    const auto empty = CanvasBits();
    Place({"1.5", "-2", "3"});
    ASSERT_EQ(w->NQ, 1);
    const auto placed = CanvasBits();
    Command(CM_UNDO);
    EXPECT_EQ(w->NQ, 0);
    EXPECT_EQ(CanvasBits(), empty);
    Command(CM_REDO);
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].q, 3);
    EXPECT_EQ(CanvasBits(), placed);

    Command(CM_VLINES);
    ClickCanvasWith(412, 388, MK_CONTROL);
    EXPECT_NE(CanvasBits(), placed);
    Command(CM_CHARGE_FIRST + 4);
    ClickCanvasWith(412, 388, MK_CONTROL);
    ASSERT_EQ(w->NQ, 2);
    EXPECT_EQ(w->Q[1].x, 400);
    Command(CM_UNDO);
    EXPECT_EQ(w->NQ, 1);
    Command(CM_UNDO);
    EXPECT_EQ(CanvasBits(), placed);
    // A Shift+click is no step: the next undo takes the dialog's charge away.
    ClickCanvasWith(300, 300, MK_SHIFT);
    Command(CM_UNDO);
    EXPECT_EQ(w->NQ, 0);
    EXPECT_EQ(CanvasBits(), empty);
    EXPECT_TRUE(w->HasReference);
}

TEST_F(Placing, BadFieldsPlaceNothingAndSayWhy) {
    Place({"1.51", "9", "0"});
    ASSERT_EQ(host.form_dialogs().size(), 1u);
    EXPECT_FALSE(host.form_dialogs()[0].accepted);
    EXPECT_EQ(
        host.form_dialogs()[0].problems,
        (std::vector<std::string>{"x musi być wielokrotnością 0,02 (jednego piksela).",
                                  "y musi leżeć między -8 a 8.", "Ładunek nie może być zerem."}));
    EXPECT_EQ(w->NQ, 0);
}

TEST_F(Placing, SwitchingUnitsKeepsThePoint) {
    Place({"1,5", "-2", "1"});
    Command(CM_REMOVEALLQ);
    // Only the units are switched: the fields are rewritten for them.
    Place({}, 1);
    ASSERT_EQ(host.form_dialogs().size(), 2u);
    const FormDialogRequest& form = host.form_dialogs()[1].request;
    EXPECT_EQ(form.fields[0].text, "475");
    EXPECT_EQ(form.fields[1].text, "500");
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].x, 475);
    EXPECT_EQ(w->Q[0].y, 500);
}

TEST_F(Placing, TheTableLimitWarnsAsAClickWould) {
    for (int i = 0; i < MAX_CHARGES; ++i) AddCharge(10 * i, 100, 1);
    const auto canvas = CanvasBits();
    host.answer_message_box(IDOK);
    Place({"0", "0", "1"});
    ASSERT_EQ(host.message_boxes().size(), 1u);
    EXPECT_EQ(host.message_boxes()[0].text, "Nie możesz użyć więcej niż 50 ładunków");
    EXPECT_EQ(w->NQ, MAX_CHARGES);
    EXPECT_EQ(CanvasBits(), canvas);
}

TEST_F(Status, CtrlClickGoesToTheLatticeWithEveryTool) {
    AddCharge(300, 300, 2);
    struct Case {
        int command;
        int x, y;    // clicked, canvas
        int sx, sy;  // the lattice point
    } cases[] = {
        {CM_CHARGE_FIRST, 412, 388, 400, 400}, {CM_CHARGE_FIRST, 163, 787, 175, 775},
        {CM_VLINES, 337, 313, 325, 325},       {CM_ELINES, 462, 237, 450, 225},
        {CM_TESTCHARGE, 360, 260, 350, 250},
    };
    for (const Case& c : cases) {
        Command(CM_CLEAR);
        Command(c.command);
        const int charges = w->NQ;
        MoveOverCanvas(c.sx, c.sy);  // where the arrow of the test charge stands for the stamp
        ClickCanvas(c.sx, c.sy);
        const auto want = CanvasBits();
        const auto want_table = std::vector<ladunek>(w->Q, w->Q + w->NQ);
        w->NQ = static_cast<std::int16_t>(charges);
        Command(CM_CLEAR);
        Command(c.command);
        MoveOverCanvas(c.x, c.y);
        ClickCanvasWith(c.x, c.y, MK_CONTROL);
        {
            Reference have(*w->MemBitmap);
            BitmapObject wanted = *w->MemBitmap;
            wanted.bits = want;
            EXPECT_EQ(Differences(have.bitmap(), wanted), "")
                << c.command << " at " << c.x << ", " << c.y;
        }
        ASSERT_EQ(w->NQ, static_cast<int>(want_table.size()));
        if (c.command == CM_CHARGE_FIRST) {
            EXPECT_EQ(w->Q[w->NQ - 1].x, c.sx);
            EXPECT_EQ(w->Q[w->NQ - 1].y, c.sy);
        }
    }
}

TEST_F(Status, CtrlClickOffTheCanvasAndWithShift) {
    // Over the panel, left of the view and of the canvas: the lattice goes on.
    Command(CM_CHARGE_FIRST + 4);
    Mouse(WM_LBUTTONDOWN, 10, 20, MK_CONTROL | MK_LBUTTON);  // canvas (60, 170)
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].x, 50);
    EXPECT_EQ(w->Q[0].y, 175);
    w->ScrollX = -150;
    Mouse(WM_LBUTTONDOWN, 87, 20, MK_CONTROL);  // canvas (-163, 170)
    ASSERT_EQ(w->NQ, 2);
    EXPECT_EQ(w->Q[1].x, -175);
    // With Shift too, the reference goes to the lattice point.
    Mouse(WM_LBUTTONDOWN, 87, 20, MK_CONTROL | MK_SHIFT);
    EXPECT_EQ(w->NQ, 2);
    EXPECT_TRUE(w->HasReference);
    EXPECT_EQ(w->ReferenceX, -175);
    EXPECT_EQ(w->ReferenceY, 175);
    // At the far end of a 16-bit canvas point the lattice point inside the range is taken.
    w->ScrollX = 0;
    w->ScrollY = 0;
    Mouse(WM_LBUTTONDOWN, 32767, 32767, MK_CONTROL);
    ASSERT_EQ(w->NQ, 3);
    EXPECT_EQ(w->Q[2].x, 32675);                 // from canvas 32667
    EXPECT_EQ(w->Q[2].y, 32775 - LATTICE_STEP);  // from 32767, nearest to 32775
}

TEST_F(Status, AButtonFlagAloneChangesNothingOfAClick) {
    Command(CM_CHARGE_FIRST + 4);
    Mouse(WM_LBUTTONDOWN, ClientX(413), ClientY(388), MK_LBUTTON);
    ASSERT_EQ(w->NQ, 1);
    EXPECT_EQ(w->Q[0].x, 413);
    EXPECT_EQ(w->Q[0].y, 388);
}

}  // namespace
