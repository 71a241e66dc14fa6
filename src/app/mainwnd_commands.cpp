// Menu commands, the left click of each tool, the pointer's shape, and the canvas commands.

#include "app/arrow.h"
#include "app/cursors.h"
#include "app/mainwnd.h"
#include "image/gif_table.h"

namespace {

// The charge each of the commands 100..109 gives to the next placed charge.
constexpr std::int16_t kChargeOfCommand[10] = {5, 4, 3, 2, 1, -1, -2, -3, -4, -5};

}  // namespace

void TMainWnd::WMCommand(RTMessage msg) {
    const int command = msg.WParam;
    const HWND window = HWindow;
    if (command >= CM_CHARGE_FIRST && command <= CM_CHARGE_LAST) {
        Tool = TOOL_CHARGES;
        ToolPicture = PICTURE_TOOL_CHARGES;
        NewQ = kChargeOfCommand[command - CM_CHARGE_FIRST];
    } else if (command == CM_VLINES) {
        Tool = TOOL_EQUIPOTENTIALS;
        ToolPicture = PICTURE_TOOL_EQUIPOTENTIALS;
    } else if (command == CM_ELINES) {
        Tool = TOOL_FIELD_LINES;
        ToolPicture = PICTURE_TOOL_FIELD_LINES;
    } else if (command == CM_TESTCHARGE) {
        Tool = TOOL_TEST_CHARGE;
        ToolPicture = PICTURE_TOOL_TEST_CHARGE;
        OldX = OldY = OldDX = OldDY = 0;
    } else if (command == CM_MOVETOOL) {
        Tool = TOOL_MOVE_CHARGE;
        ToolPicture = PICTURE_TOOL_MOVE_CHARGE;
    } else {
        TWindow::WMCommand(msg);
        // "Koniec pracy" answered with Yes has destroyed the window and deleted this object:
        // nothing of it may be touched any more.
        if (!IsWindow(window)) return;
    }
    RECT picture{10, 340, 90, 420};
    InvalidateRect(HWindow, &picture, FALSE);
    if (Tool != TOOL_TEST_CHARGE && (OldX != 0 || OldY != 0)) {
        XorArrowFigure(HWindow);
        OldX = OldY = OldDX = OldDY = 0;
    }
}

void TMainWnd::WMLButtonDown(RTMessage msg) {
    const int x = static_cast<std::int16_t>(msg.LP_Lo());
    const int y = static_cast<std::int16_t>(msg.LP_Hi());
    // Shift (the reference point) and Ctrl (the snap lattice) make a click of their own; a
    // plain click is the tool's.
    if ((msg.WParam & (MK_SHIFT | MK_CONTROL)) != 0) {
        ModifiedClick(x, y, msg.WParam);
        return;
    }
    ToolClick(x, y);
}

void TMainWnd::ToolClick(int x, int y) {
    switch (Tool) {
        // Each tool's click is one step of the history, recorded and then played.
        case TOOL_CHARGES: RecordCharge(x + ScrollX - PANEL_WIDTH, y + ScrollY, NewQ); break;
        case TOOL_EQUIPOTENTIALS:
            RecordStep(
                Action::Point(ActionKind::Equipotential, x + ScrollX - PANEL_WIDTH, y + ScrollY));
            break;
        case TOOL_FIELD_LINES:
            RecordStep(
                Action::Point(ActionKind::FieldLine, x + ScrollX - PANEL_WIDTH, y + ScrollY));
            break;
        case TOOL_TEST_CHARGE: StampStep(); break;
        case TOOL_MOVE_CHARGE: BeginDrag(x, y); break;
        default: break;
    }
}

void TMainWnd::SetToolCursor(int x) {
    if (x > PANEL_WIDTH) {
        switch (Tool) {
            case TOOL_CHARGES: SetCursor(Q_Cursor); break;
            case TOOL_EQUIPOTENTIALS: SetCursor(V_Cursor); break;
            case TOOL_FIELD_LINES: SetCursor(E_Cursor); break;
            case TOOL_TEST_CHARGE: SetCursor(L_Cursor); break;
            case TOOL_MOVE_CHARGE: SetCursor(Hand_Cursor); break;
            default: break;
        }
    } else {
        // x = 100 is still the panel's edge.
        SetCursor(Arr_Cursor);
    }
}

void TMainWnd::CMClear(RTMessage) { RecordStep(Action::Command(ActionKind::ClearLines)); }

void TMainWnd::CMRemoveLastQ(RTMessage) { RecordStep(Action::Command(ActionKind::RemoveLast)); }

void TMainWnd::CMRemoveAllQ(RTMessage) { RecordStep(Action::Command(ActionKind::RemoveAll)); }

void TMainWnd::ClearLines() {
    MakeGrid(MemDC, 1);
    RedrawCharges();
    InvalidateRect(HWindow, nullptr, FALSE);
}

void TMainWnd::RemoveLastCharge() {
    MakeGrid(MemDC, 1);
    if (NQ > 0) --NQ;
    RedrawCharges();
    InvalidateRect(HWindow, nullptr, FALSE);
}

void TMainWnd::RemoveAllCharges() {
    MakeGrid(MemDC, 1);
    NQ = 0;
    InvalidateRect(HWindow, nullptr, FALSE);
}
