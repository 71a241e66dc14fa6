// The pointer over the window: the position readouts, the right-button field probe and the
// test-charge arrow that follows the pointer and is stamped into the canvas by a click.

#include "app/arrow.h"
#include "app/cursors.h"
#include "app/mainwnd.h"
#include "base/numbers.h"
#include "field/field_forms.h"

namespace {

struct Pointer {
    int x, y;
};

Pointer PointerOf(RTMessage msg) {
    return {static_cast<std::int16_t>(msg.LP_Lo()), static_cast<std::int16_t>(msg.LP_Hi())};
}

}  // namespace

void TMainWnd::ShowPosition(int x, int y) {
    // 2 c - 800 for the canvas point c = x - 100 + ScrollX (and c = y + ScrollY), an exact
    // integer; in grid units of 50 pixels about the canvas centre, y upward. Worked out in
    // 16-bit words, each step keeping its low 16 bits, as the readout always has been.
    using poltrax::low16;
    const int twice_x = low16(low16(low16(x + ScrollX) * 10) - 5000) / 5;
    const int twice_y = low16(low16(low16(y + ScrollY) * 10) - 4000) / 5;
    Disp[READOUT_X].set(HWindow, static_cast<float>(twice_x / 100.0));
    Disp[READOUT_Y].set(HWindow, static_cast<float>(-twice_y / 100.0));
}

ProbeReading TMainWnd::ProbeAt(int cx, int cy) { return ProbeFieldOf(Q, NQ, cx, cy); }

void TMainWnd::ShowProbe(int x, int y) {
    const int cx = poltrax::low16(x - PANEL_WIDTH + ScrollX);
    const int cy = poltrax::low16(y + ScrollY);
    const ProbeReading r = ProbeAt(cx, cy);
    Disp[READOUT_V].set(HWindow, r.V);
    Disp[READOUT_E].set(HWindow, r.E);
    Disp[READOUT_EX].set(HWindow, r.Ex);
    Disp[READOUT_EY].set(HWindow, r.Ey);
}

void TMainWnd::MoveArrow(int x, int y) {
    const int cx = poltrax::low16(x - PANEL_WIDTH + ScrollX);
    const int cy = poltrax::low16(y + ScrollY);
    const ArrowFigure figure = TestChargeArrowOf(Q, NQ, cx, cy, x, y);
    // One context for taking the old arrow away and drawing the new one, so that the screen
    // never shows the view without an arrow in between.
    HDC dc = GetDC(HWindow);
    if (OldX != 0 || OldY != 0) XorArrowFigure(HWindow, dc);
    OldX = poltrax::low16(x);
    OldY = poltrax::low16(y);
    OldDX = figure.tip_x;
    OldDY = figure.tip_y;
    AX1 = figure.x1;
    AY1 = figure.y1;
    AX2 = figure.x2;
    AY2 = figure.y2;
    XorArrowFigure(HWindow, dc);
    ReleaseDC(HWindow, dc);
}

void TMainWnd::StampArrow() {
    if (OldX == 0 && OldY == 0) return;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN old_pen = SelectObject(MemDC, pen);
    // Client to canvas coordinates.
    DrawArrowFigure(MemDC, ScrollX - PANEL_WIDTH, ScrollY);
    // The screen keeps the rubber-band pixels over the stamped copy; the next move leaves them.
    OldX = OldY = 0;
    OldDX = OldDY = 0;
    SelectObject(MemDC, old_pen);
    DeleteObject(pen);
}

void TMainWnd::WMMouseMove(RTMessage msg) {
    if (drag_.active) {
        DragMove(msg);
        return;
    }
    const Pointer p = PointerOf(msg);
    if (p.x > PANEL_WIDTH) {
        ShowPosition(p.x, p.y);
        if (Tool == TOOL_TEST_CHARGE) MoveArrow(p.x, p.y);
    }
    if (Probing != 0) {
        ShowProbe(p.x, p.y);
        SetCursor(Dig_Cursor);
    } else {
        SetToolCursor(p.x);
    }
    // The status line follows the pointer over the view, beside the client area.
    const bool over = OverView(p.x, p.y);
    const std::int16_t cx = poltrax::low16(p.x - PANEL_WIDTH + ScrollX);
    const std::int16_t cy = poltrax::low16(p.y + ScrollY);
    if (over != PointerOverView || (over && (cx != PointerCX || cy != PointerCY))) {
        PointerOverView = over;
        PointerCX = cx;
        PointerCY = cy;
        ShowStatus();
    }
}

void TMainWnd::WMRButtonDown(RTMessage msg) {
    const Pointer p = PointerOf(msg);
    // Also over the panel: the probe then reads the field left of the view.
    ShowProbe(p.x, p.y);
    Probing = 1;
    SetCursor(Dig_Cursor);
}

void TMainWnd::WMRButtonUp(RTMessage msg) {
    const Pointer p = PointerOf(msg);
    for (int k = READOUT_V; k <= READOUT_EY; ++k) Disp[k].set(HWindow, 0.0f);
    Probing = 0;
    SetToolCursor(p.x);
}
