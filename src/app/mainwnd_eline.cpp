// Field lines: one through a clicked point, and the automatic picture around every charge.

#include "app/cursors.h"
#include "app/mainwnd.h"
#include "base/i18n.h"
#include "field/field_forms.h"
#include "field/single_field_lines.h"
#include "image/gif_table.h"
#include "image/gifimage.h"

#include <cstdint>
#include <vector>

namespace {

// The field lines' green pen, selected into the canvas while lines are drawn.
class LinePen {
public:
    explicit LinePen(HDC canvas)
        : canvas_(canvas), pen_(CreatePen(PS_SOLID, 1, RGB(0, 128, 0))),
          previous_(SelectObject(canvas, pen_)) {}
    ~LinePen() {
        SelectObject(canvas_, previous_);
        DeleteObject(pen_);
    }
    LinePen(const LinePen&) = delete;
    LinePen& operator=(const LinePen&) = delete;

    // A line's two passes with the pen, forward pass first, each in the order the trace made
    // its steps.
    void Draw(const FieldLinePath& forward, const FieldLinePath& backward) const {
        for (const FieldLinePath* pass : {&forward, &backward}) {
            if (pass->empty()) continue;
            MoveTo(canvas_, pass->front().x, pass->front().y);
            PolylineTo(canvas_, pass->data() + 1, static_cast<DWORD>(pass->size() - 1));
        }
    }

private:
    HDC canvas_;
    HPEN pen_;
    HPEN previous_;
};

// The canvas point under client point (cx, cy), in single precision as a click's is.
FieldLineStart CanvasPointOf(float cx, float cy, int scroll_x, int scroll_y) {
    return {static_cast<float>(scroll_x + static_cast<double>(cx) - PANEL_WIDTH),
            static_cast<float>(scroll_y + static_cast<double>(cy))};
}

}  // namespace

void TMainWnd::DrawELine(float cx, float cy) {
    const FieldLineStart start = CanvasPointOf(cx, cy, ScrollX, ScrollY);
    const LinePen pen(MemDC);
    TraceFieldLineOf(Q, NQ, start.x, start.y,
                     [&pen](const FieldLinePath& forward, const FieldLinePath& backward) {
                         pen.Draw(forward, backward);
                     });
    InvalidateView();
}

void TMainWnd::CMAutoDrawELines(RTMessage) {
    // Its lines start where the view's offsets put them: the step keeps them.
    Action step = Action::Command(ActionKind::AutoFieldLines);
    step.view_x = ScrollX;
    step.view_y = ScrollY;
    RecordStep(std::move(step));
}

void TMainWnd::DrawAutoELines() {
    // A step played again (undo, a drag) draws quietly, without busy picture or progress.
    const bool shown = !replaying_;
    if (shown) ShowBusy(PICTURE_FIELD_LINES_BUSY);

    // Every line's start in drawing order, in client coordinates as a click would give them.
    std::vector<FieldLineStart> starts;
    for (int i = 0; i < NQ; ++i) {
        const std::int32_t lines = FieldLinesAroundCharge(Q[i].q);
        for (std::int32_t j = 0; j < lines; ++j) {
            const FieldLineStart start = FieldLineStartAround(Q[i].x, Q[i].y, j, lines);
            starts.push_back(
                {static_cast<float>(static_cast<double>(start.x) - ScrollX + PANEL_WIDTH),
                 static_cast<float>(static_cast<double>(start.y) - ScrollY)});
        }
    }
    const std::int32_t total = static_cast<std::int32_t>(starts.size());
    // Back to the canvas as DrawELine takes them; each line is drawn, and the progress shown,
    // in table order, line after line.
    for (FieldLineStart& start : starts) start = CanvasPointOf(start.x, start.y, ScrollX, ScrollY);
    std::int32_t done = 0;
    {
        const LinePen pen(MemDC);
        TraceFieldLinesOf(Q, NQ, starts.data(), total,
                          [&](const FieldLinePath& forward, const FieldLinePath& backward) {
                              pen.Draw(forward, backward);
                              InvalidateView();
                              ++done;
                              if (shown)
                                  Disp[READOUT_PROGRESS].set(
                                      HWindow, static_cast<float>((done * 1000 / total) / 10));
                          });
    }
    // The symbols over the lines.
    RedrawCharges();
    if (shown) EndBusy();
}

namespace {

constexpr const char* kSingleLinesWord = "single-field-lines";

// One step of the history, written "single-field-lines" in a scene.
const bool single_lines_registered =
    (TMainWnd::RegisterStepKind({kSingleLinesWord, 0, TrNoop("linie sił pola (każda raz)")},
                                [](TMainWnd& w, const Action&) { w.DrawSingleFieldLines(); }),
     true);

}  // namespace

void TMainWnd::CMSingleFieldLines(RTMessage) { RecordStep(Action::Added(kSingleLinesWord)); }

void TMainWnd::DrawSingleFieldLines() {
    // As the automatic picture: the busy picture and the hourglass while it works, the progress
    // line after line, the symbols over the lines at the end; played again, quietly.
    const bool shown = !replaying_;
    if (shown) ShowBusy(PICTURE_FIELD_LINES_BUSY);
    {
        const LinePen pen(MemDC);
        const FieldLinePath none;
        TraceSingleFieldLines(Q, NQ, [&](const SingleFieldLine& line, int done, int total) {
            pen.Draw(line.path, none);
            InvalidateView();
            if (shown)
                Disp[READOUT_PROGRESS].set(HWindow, static_cast<float>((done * 1000 / total) / 10));
        });
    }
    RedrawCharges();
    if (shown) EndBusy();
}

void TMainWnd::ShowBusy(int picture) {
    // The busy picture goes straight to the screen; the tool picture comes back with the paint
    // after the command.
    HDC screen = GetDC(HWindow);
    if (Gif[picture] != nullptr) Gif[picture]->show(screen, 0, 0, 10, 340, 80, 80, SRCCOPY);
    ReleaseDC(HWindow, screen);
    hcursorOld = SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void TMainWnd::EndBusy() {
    SetCursor(hcursorOld);
    hcursorOld = nullptr;
    Disp[READOUT_PROGRESS].set(HWindow, 0.0f);
}
