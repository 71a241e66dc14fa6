// The status line below the client area, the reference point it measures from, and the clicks
// with Shift (the reference point) and Ctrl (the snap lattice) held.

#include <cstdlib>
#include <limits>

#include "app/arrow.h"
#include "app/mainwnd.h"
#include "app/status_line.h"
#include "base/i18n.h"
#include "base/numbers.h"

namespace {

// A Shift+click this close to the reference point, in canvas pixels either way, is on it.
constexpr int kOnReference = CLIENT_MARK_ARM;

// The map's ends, black and magenta, as the status line's colour bar runs between them.
constexpr COLORREF kMapLow = RGB(0, 0, 0);
constexpr COLORREF kMapHigh = RGB(255, 0, 255);

}  // namespace

bool TMainWnd::OverView(int x, int y) const {
    return x > PANEL_WIDTH && x < PANEL_WIDTH + ViewW && y >= 0 && y < ViewH;
}

StatusLine TMainWnd::StatusLineFor(bool pointer, int cx, int cy) {
    StatusLine line;
    StatusPoint here;
    if (pointer) {
        here.x = cx;
        here.y = cy;
        here.reading = ProbeAt(cx, cy);
        line.parts.push_back(PointerText(here));
    }
    if (HasReference) {
        StatusPoint reference;
        reference.x = ReferenceX;
        reference.y = ReferenceY;
        reference.reading = ProbeAt(ReferenceX, ReferenceY);
        line.parts.push_back(ReferenceText(reference, pointer ? &here : nullptr));
    }
    if (HasMapScale) {
        line.bar = true;
        // TRANSLATORS: before the status line's colour bar of the potential map.
        line.bar_label = Tr("mapa:");
        line.bar_low = StatusFigure(MapLowPotential(ShownMapScale));
        line.bar_high = StatusFigure(MapHighPotential(ShownMapScale));
        line.bar_low_colour = kMapLow;
        line.bar_high_colour = kMapHigh;
    }
    return line;
}

std::string TMainWnd::StatusText(int cx, int cy) {
    const StatusLine line = StatusLineFor(true, cx, cy);
    std::string text;
    for (const std::string& part : line.parts) {
        if (!text.empty()) text += "  |  ";
        text += part;
    }
    if (HasMapScale) text += "  |  " + MapScaleText(ShownMapScale);
    return text;
}

void TMainWnd::ShowStatus() {
    SetStatusLine(HWindow, StatusLineFor(PointerOverView, PointerCX, PointerCY));
}

void TMainWnd::ShowReferenceMark() {
    ClientMark mark;
    if (HasReference) {
        mark.shown = true;
        mark.at = POINT{ReferenceX + PANEL_WIDTH - ScrollX, ReferenceY - ScrollY};
        mark.clip = RECT{PANEL_WIDTH, 0, PANEL_WIDTH + ViewW, ViewH};
    }
    SetClientMark(HWindow, mark);
}

void TMainWnd::SetReference(int cx, int cy) {
    HasReference = true;
    ReferenceX = poltrax::low16(cx);
    ReferenceY = poltrax::low16(cy);
    ShowReferenceMark();
    ShowStatus();
}

void TMainWnd::RemoveReference() {
    if (!HasReference) return;
    HasReference = false;
    ShowReferenceMark();
    ShowStatus();
}

void TMainWnd::ForgetMapScale() {
    if (!HasMapScale) return;
    HasMapScale = false;
    ShowStatus();
}

void TMainWnd::WMKeyDown(RTMessage msg) {
    // Escape during a drag puts the charge back, and only that.
    if (msg.WParam == VK_ESCAPE && EscapeDrag()) return;
    if (msg.WParam == VK_ESCAPE) RemoveReference();
}

void TMainWnd::WMMouseLeave(RTMessage) {
    if (!PointerOverView) return;
    PointerOverView = false;
    ShowStatus();
}

void TMainWnd::ModifiedClick(int x, int y, WPARAM keys) {
    int cx = x - PANEL_WIDTH + ScrollX;
    int cy = y + ScrollY;
    if ((keys & MK_CONTROL) != 0) {
        // A lattice point beyond the 16-bit range of a canvas point is replaced by the one
        // inside it.
        constexpr int kHighest = std::numeric_limits<std::int16_t>::max();
        constexpr int kLowest = std::numeric_limits<std::int16_t>::min();
        cx = SnapToLattice(cx);
        cy = SnapToLattice(cy);
        if (cx > kHighest) cx -= LATTICE_STEP;
        if (cy > kHighest) cy -= LATTICE_STEP;
        if (cx < kLowest) cx += LATTICE_STEP;
        if (cy < kLowest) cy += LATTICE_STEP;
    }
    if ((keys & MK_SHIFT) != 0) {
        if (HasReference && std::abs(cx - ReferenceX) <= kOnReference &&
            std::abs(cy - ReferenceY) <= kOnReference)
            RemoveReference();
        else
            SetReference(cx, cy);
        return;
    }
    // The tool's click at the client point over the lattice point.
    const int sx = cx + PANEL_WIDTH - ScrollX;
    const int sy = cy - ScrollY;
    // The test charge's arrow is stamped where it stands: it goes to the lattice point first,
    // as a move there would put it, when that point lies right of the panel.
    constexpr int kHighestWord = std::numeric_limits<std::int16_t>::max();
    constexpr int kLowestWord = std::numeric_limits<std::int16_t>::min();
    if (Tool == TOOL_TEST_CHARGE && sx > PANEL_WIDTH && sx <= kHighestWord && sy >= kLowestWord &&
        sy <= kHighestWord)
        MoveArrow(sx, sy);
    ToolClick(sx, sy);
}
