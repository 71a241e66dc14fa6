// The picture as a history: recording each step and playing it, undo and redo, the move tool
// that drags a charge while the picture follows it, and the Edycja menu that names the steps.

#include <chrono>
#include <map>
#include <string>

#include "app/arrow.h"
#include "app/cursors.h"
#include "app/mainwnd.h"
#include "base/i18n.h"
#include "base/numbers.h"
#include "field/arrow_geometry.h"
#include "field/field_forms.h"

namespace {

using Clock = std::chrono::steady_clock;

std::map<std::string, void (*)(TMainWnd&, const Action&)>& Players() {
    static std::map<std::string, void (*)(TMainWnd&, const Action&)> players;
    return players;
}

// The view's offsets for the length of one play: the commands that depend on them (the
// automatic lines' starts, the arrow's client points) give then what they gave when recorded.
class ViewFor {
public:
    ViewFor(TMainWnd& w, int x, int y) : w_(w), x_(w.ScrollX), y_(w.ScrollY) {
        w.ScrollX = poltrax::low16(x);
        w.ScrollY = poltrax::low16(y);
    }
    ~ViewFor() {
        w_.ScrollX = x_;
        w_.ScrollY = y_;
    }
    ViewFor(const ViewFor&) = delete;
    ViewFor& operator=(const ViewFor&) = delete;

private:
    TMainWnd& w_;
    std::int16_t x_, y_;
};

ArrowFigure ArrowAt(TMainWnd& w, int x, int y) {
    const int cx = poltrax::low16(x - PANEL_WIDTH + w.ScrollX);
    const int cy = poltrax::low16(y + w.ScrollY);
    return TestChargeArrowOf(w.Q, w.NQ, cx, cy, x, y);
}

bool SameFigure(const ArrowFigure& a, const ArrowFigure& b) {
    return a.tip_x == b.tip_x && a.tip_y == b.tip_y && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.x2 == b.x2 && a.y2 == b.y2;
}

// The position readouts for a canvas point, as a pointer over it shows them.
float GridUnits(int canvas) { return static_cast<float>((2 * canvas - 800) / 100.0); }

}  // namespace

void TMainWnd::RegisterStepKind(const ActionType& type,
                                void (*play)(TMainWnd& window, const Action& step)) {
    RegisterActionType(type);
    Players()[type.word] = play;
}

void TMainWnd::PlayStep(const Action& s) {
    switch (s.kind) {
        case ActionKind::Charge:
            // As the charge tool's click at the client point over it.
            InsertCharge(s.x - ScrollX + PANEL_WIDTH, s.y - ScrollY, poltrax::low16(s.q));
            break;
        case ActionKind::Equipotential:
            DrawVLine(s.x - ScrollX + PANEL_WIDTH, s.y - ScrollY);
            break;
        case ActionKind::FieldLine:
            DrawELine(static_cast<float>(s.x - ScrollX + PANEL_WIDTH),
                      static_cast<float>(s.y - ScrollY));
            break;
        case ActionKind::AutoFieldLines: {
            ViewFor view(*this, s.view_x, s.view_y);
            DrawAutoELines();
            break;
        }
        case ActionKind::Map: DrawMap(); break;
        case ActionKind::Stamp: {
            ViewFor view(*this, s.view_x, s.view_y);
            const ArrowFigure f = s.fixed ? s.figure : ArrowAt(*this, s.x, s.y);
            OldX = poltrax::low16(s.x);
            OldY = poltrax::low16(s.y);
            OldDX = f.tip_x;
            OldDY = f.tip_y;
            AX1 = f.x1;
            AY1 = f.y1;
            AX2 = f.x2;
            AY2 = f.y2;
            StampArrow();
            break;
        }
        case ActionKind::ClearLines: ClearLines(); break;
        case ActionKind::RemoveLast: RemoveLastCharge(); break;
        case ActionKind::RemoveAll: RemoveAllCharges(); break;
        case ActionKind::LoadCharges: LoadCharges(s.charges); break;
        case ActionKind::Drag: break;  // resolved into the placings before it
        case ActionKind::Other: {
            auto at = Players().find(s.word);
            if (at != Players().end()) at->second(*this, s);
            break;
        }
    }
}

void TMainWnd::RecordStep(Action step) {
    // A step taken while a charge is held (a menu command from the keyboard) lets go of it
    // first, where it was taken.
    EscapeDrag();
    if (step.kind == ActionKind::Drag) {
        history_.Push(std::move(step));
        ReplayTo(history_.position());
    } else {
        const Action& s = history_.Push(std::move(step));
        const auto start = Clock::now();
        PlayStep(s);
        history_.SetCost(history_.position() - 1,
                         std::chrono::duration<double>(Clock::now() - start).count());
    }
    AfterStep();
}

void TMainWnd::AfterStep() {
    if (history_.WantsCheckpoint(history_.position()))
        history_.AddCheckpoint(history_.position(), TakePicture());
    if (history_.WantsFold()) {
        // The oldest steps become the start: the picture after them is made once, here.
        const std::size_t n = history_.FoldCount();
        ReplayTo(n);
        HistoryPicture after = TakePicture();
        history_.Fold(n, std::move(after));
        ReplayTo(history_.position());
    }
    UpdateEditMenu();
}

void TMainWnd::RecordCharge(int canvas_x, int canvas_y, int q) {
    if (NQ >= MAX_CHARGES) {
        // The warning of a click on a full table, and nothing else.
        InsertCharge(canvas_x - ScrollX + PANEL_WIDTH, canvas_y - ScrollY, poltrax::low16(q));
        return;
    }
    Action a =
        Action::Point(ActionKind::Charge, poltrax::low16(canvas_x), poltrax::low16(canvas_y));
    a.q = poltrax::low16(q);
    RecordStep(std::move(a));
}

HistoryPicture TMainWnd::TakePicture() const {
    HistoryPicture p;
    p.canvas = MemBitmap->bits;
    for (int i = 0; i < NQ; ++i) p.table.push_back({{}, Q[i].x, Q[i].y, Q[i].q});
    p.has_map_scale = HasMapScale;
    p.map_scale = ShownMapScale;
    return p;
}

void TMainWnd::ReplayTo(std::size_t n, const Action* tentative) {
    const History::Replay plan = history_.PlanReplay(n, tentative);
    const ChargeTable& table = plan.picture != nullptr ? plan.picture->table : plan.fresh_table;
    NQ = 0;
    for (const TableCharge& c : table) Q[NQ++].Set(c.x, c.y, c.q);
    if (plan.picture != nullptr && !plan.picture->canvas.empty() &&
        plan.picture->canvas.size() == MemBitmap->bits.size()) {
        MemBitmap->bits = plan.picture->canvas;
        // Written past the canvas's context: its figures start again from these pixels.
        GdiStartRecording(MemDC);
        HasMapScale = plan.picture->has_map_scale;
        ShownMapScale = plan.picture->map_scale;
    } else {
        MakeGrid(MemDC, 1);
        RedrawCharges();
    }
    // Played quietly: the long steps show no busy picture, hourglass or progress.
    replaying_ = true;
    for (const Action& s : plan.steps) PlayStep(s);
    replaying_ = false;
    ShowStatus();
    if (tentative == nullptr && n > plan.from && history_.WantsCheckpoint(n))
        history_.AddCheckpoint(n, TakePicture());
    InvalidateRect(HWindow, nullptr, FALSE);
    // The repaint takes a test-charge arrow off the screen.
    OldX = OldY = 0;
    OldDX = OldDY = 0;
}

void TMainWnd::ReplayHistory(bool from_start) {
    if (from_start) history_.ClearCheckpoints();
    ReplayTo(history_.position());
}

void TMainWnd::CMUndo(RTMessage) {
    if (drag_.active || !history_.CanUndo()) return;
    history_.StepBack();
    CatchUpSteps();
}

void TMainWnd::CMRedo(RTMessage) {
    if (drag_.active || !history_.CanRedo()) return;
    const Action& s = *history_.RedoStep();
    history_.StepForward();
    if (s.kind != ActionKind::Drag && !NextIsUndoOrRedo()) {
        // The picture is the one before the step: the step alone brings it forward.
        PlayStep(s);
        InvalidateRect(HWindow, nullptr, FALSE);
        OldX = OldY = 0;
        OldDX = OldDY = 0;
        if (history_.WantsCheckpoint(history_.position()))
            history_.AddCheckpoint(history_.position(), TakePicture());
        UpdateEditMenu();
        return;
    }
    CatchUpSteps();
}

bool TMainWnd::NextIsUndoOrRedo() {
    MSG next;
    return PeekMessage(&next, FALSE) && next.hwnd == HWindow && next.message == WM_COMMAND &&
           (next.wParam == CM_UNDO || next.wParam == CM_REDO);
}

void TMainWnd::CatchUpSteps() {
    // Undo and redo given faster than the picture follows (a held key) are taken together:
    // only the place they lead to is drawn.
    MSG next;
    while (NextIsUndoOrRedo() && PeekMessage(&next, TRUE)) {
        if (next.wParam == CM_UNDO)
            history_.StepBack();
        else
            history_.StepForward();
    }
    ReplayTo(history_.position());
    UpdateEditMenu();
}

void TMainWnd::UpdateEditMenu() {
    HMENU menu = GetMenu(HWindow);
    if (menu == nullptr) return;
    const Action* undo = history_.UndoStep();
    const Action* redo = history_.RedoStep();
    // TRANSLATORS: Edycja -> Cofnij naming the step it takes back, "&Undo: equipotential line".
    const std::string undo_text = undo ? Fill(Tr("&Cofnij: %1"), ActionName(*undo)) : Tr("&Cofnij");
    // TRANSLATORS: Edycja -> Ponów naming the step it does again.
    const std::string redo_text = redo ? Fill(Tr("&Ponów: %1"), ActionName(*redo)) : Tr("&Ponów");
    SetMenuItemText(menu, CM_UNDO, undo_text.c_str());
    SetMenuItemText(menu, CM_REDO, redo_text.c_str());
    EnableMenuItem(menu, CM_UNDO, undo ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, CM_REDO, redo ? MF_ENABLED : MF_GRAYED);
}

// ---------------------------------------------------------------------------------------------
// The move tool

void TMainWnd::WMLButtonUp(RTMessage msg) {
    if (!drag_.active) return;
    const int x = static_cast<std::int16_t>(msg.LP_Lo());
    const int y = static_cast<std::int16_t>(msg.LP_Hi());
    EndDrag(true, x - PANEL_WIDTH + ScrollX, y + ScrollY);
}

bool TMainWnd::EscapeDrag() {
    if (!drag_.active) return false;
    EndDrag(false, 0, 0);
    return true;
}

void TMainWnd::DragTo(int x, int y) {
    Action& a = drag_.step;
    a.x1 = x;
    a.y1 = y;
    a.removes = OffCanvas(x, y);
    const TableCharge& taken = drag_.taken;
    a.to_x = taken.x + (x - drag_.press_x);
    a.to_y = taken.y + (y - drag_.press_y);
    if (x != drag_.shown_x || y != drag_.shown_y) {
        const Action tentative = history_.Numbered(a);
        ReplayTo(history_.position(), &tentative);
        drag_.shown_x = x;
        drag_.shown_y = y;
    }
    // Where the charge is, in place of the pointer's position.
    Disp[0].set(HWindow, GridUnits(poltrax::low16(a.to_x)));
    Disp[1].set(HWindow, -GridUnits(poltrax::low16(a.to_y)));
}

void TMainWnd::EndDrag(bool keep, int x, int y) {
    drag_.active = false;
    ReleaseCapture();
    if (keep && (x != drag_.press_x || y != drag_.press_y)) {
        DragTo(x, y);
        Action step = drag_.step;
        // The picture shows the step already: it only goes into the history.
        history_.Push(std::move(step));
        AfterStep();
    } else if (drag_.shown_x != drag_.press_x || drag_.shown_y != drag_.press_y) {
        ReplayTo(history_.position());
    }
}

void TMainWnd::StampStep() {
    // No arrow on the screen: the click stamps nothing, and is no step.
    if (OldX == 0 && OldY == 0) return;
    Action a = Action::Point(ActionKind::Stamp, OldX, OldY);
    a.view_x = ScrollX;
    a.view_y = ScrollY;
    a.figure = ArrowFigure{OldDX, OldDY, AX1, AY1, AX2, AY2};
    // The arrow on the screen is the one of the pointer's last move; had the charges changed
    // since, the step keeps the figure drawn.
    a.fixed = !SameFigure(a.figure, ArrowAt(*this, OldX, OldY));
    RecordStep(std::move(a));
}

void TMainWnd::BeginDrag(int x, int y) {
    const int cx = x - PANEL_WIDTH + ScrollX;
    const int cy = y + ScrollY;
    const ChargeTable table = history_.TableAfter(history_.position());
    const int i = PickCharge(table, cx, cy);
    if (i < 0) return;
    drag_ = Drag{};
    drag_.active = true;
    drag_.press_x = drag_.shown_x = cx;
    drag_.press_y = drag_.shown_y = cy;
    drag_.taken = table[static_cast<std::size_t>(i)];
    drag_.step = Action::Point(ActionKind::Drag, cx, cy);
    drag_.step.target = drag_.taken.id;
    SetCapture(HWindow);
    // Every redraw of the drag plays the steps from the charge's placing on: the picture
    // before it is worth keeping when much lies before it.
    const std::size_t placed = history_.IndexOf(drag_.taken.id.step);
    if (placed > 0 && placed < history_.position() && history_.WantsCheckpoint(placed)) {
        ReplayTo(placed);
        ReplayTo(history_.position());
    }
    DragTo(cx, cy);
}

void TMainWnd::DragMove(RTMessage msg) {
    int x = static_cast<std::int16_t>(msg.LP_Lo());
    int y = static_cast<std::int16_t>(msg.LP_Hi());
    // Moves that came while the last redraw ran are passed over: only the latest counts.
    MSG next;
    while (PeekMessage(&next, FALSE) && next.hwnd == HWindow && next.message == WM_MOUSEMOVE) {
        PeekMessage(&next, TRUE);
        x = static_cast<std::int16_t>(LOWORD(next.lParam));
        y = static_cast<std::int16_t>(HIWORD(next.lParam));
    }
    DragTo(x - PANEL_WIDTH + ScrollX, y + ScrollY);
    SetCursor(Hand_Cursor);
    // The status line reads the field under the pointer, in the picture as it is now.
    PointerOverView = OverView(x, y);
    PointerCX = poltrax::low16(x - PANEL_WIDTH + ScrollX);
    PointerCY = poltrax::low16(y + ScrollY);
    ShowStatus();
}
