// Field lines: one through a clicked point, and the automatic picture around every charge.

#include "app/cursors.h"
#include "app/field_forms.h"
#include "app/mainwnd.h"
#include "field/field_line.h"
#include "field/field_line_lanes.h"
#include "image/gif_table.h"
#include "image/gifimage.h"

#include <cstdint>
#include <vector>

namespace {

// A line's two passes into the canvas with its pen, forward pass first, each in the order the
// trace made its segments.
void DrawPasses(HDC canvas, const FieldLineSegments& forward, const FieldLineSegments& backward) {
    for (const FieldLineSegments* pass : {&forward, &backward})
        for (const FieldLineSegment& s : *pass) {
            MoveTo(canvas, s.x1, s.y1);
            LineTo(canvas, s.x2, s.y2);
        }
}

// The canvas point under client point (cx, cy), in single precision as a click's is.
FieldLineStart CanvasPointOf(float cx, float cy, int scroll_x, int scroll_y) {
    return {static_cast<float>(scroll_x + static_cast<double>(cx) - 100.0),
            static_cast<float>(scroll_y + static_cast<double>(cy))};
}

}  // namespace

void TMainWnd::DrawELine(float cx, float cy) {
    const FieldLineStart start = CanvasPointOf(cx, cy, ScrollX, ScrollY);
    HDC canvas = MemDC;
    HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    HPEN previous = SelectObject(canvas, green);
    if (PlainFieldForms())
        TraceFieldLine([this](int x, int y) { return GetGlobalV(x, y); }, Q, NQ, start.x,
                       start.y, [canvas](int x1, int y1, int x2, int y2) {
                           MoveTo(canvas, x1, y1);
                           LineTo(canvas, x2, y2);
                       });
    else
        // The two passes are independent: they are traced side by side, with their samples in
        // vector lanes, and drawn forward pass first, as one trace after the other draws them.
        TraceFieldLineInOrder(Q, NQ, start.x, start.y,
                              [canvas](const FieldLineSegments& forward,
                                       const FieldLineSegments& backward) {
                                  DrawPasses(canvas, forward, backward);
                              });
    SelectObject(canvas, previous);
    DeleteObject(green);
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
    // The busy picture goes straight to the screen; the tool picture comes back with the paint
    // after the command.
    HDC screen = GetDC(HWindow);
    if (Gif[12] != nullptr) Gif[12]->show(screen, 0, 0, 10, 340, 80, 80, SRCCOPY);
    ReleaseDC(HWindow, screen);
    hcursorOld = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    // Every line's start in drawing order, in client coordinates as a click would give them.
    std::vector<FieldLineStart> starts;
    for (int i = 0; i < NQ; ++i) {
        const std::int32_t lines = FieldLinesAroundCharge(Q[i].q);
        for (std::int32_t j = 0; j < lines; ++j) {
            const FieldLineStart start = FieldLineStartAround(Q[i].x, Q[i].y, j, lines);
            starts.push_back({static_cast<float>(static_cast<double>(start.x) - ScrollX + 100.0),
                              static_cast<float>(static_cast<double>(start.y) - ScrollY)});
        }
    }
    const std::int32_t total = static_cast<std::int32_t>(starts.size());
    std::int32_t done = 0;
    const auto line_done = [&] {
        ++done;
        Disp[6].set(HWindow, static_cast<float>((done * 1000 / total) / 10));
    };
    if (PlainFieldForms()) {
        for (const FieldLineStart& start : starts) {
            DrawELine(start.x, start.y);
            line_done();
        }
    } else {
        // Back to the canvas as DrawELine takes them. The lines are traced on the worker pool,
        // side by side in vector lanes, and drawn here in table order, each followed by the
        // progress, as line after line is drawn.
        for (FieldLineStart& start : starts)
            start = CanvasPointOf(start.x, start.y, ScrollX, ScrollY);
        HDC canvas = MemDC;
        HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
        HPEN previous = SelectObject(canvas, green);
        TraceFieldLinesInOrder(Q, NQ, starts.data(), total,
                               [&](const FieldLineSegments& forward,
                                   const FieldLineSegments& backward) {
                                   DrawPasses(canvas, forward, backward);
                                   InvalidateView();
                                   line_done();
                               });
        SelectObject(canvas, previous);
        DeleteObject(green);
    }
    // The symbols over the lines.
    RedrawCharges();
    SetCursor(hcursorOld);
    hcursorOld = nullptr;
    Disp[6].set(HWindow, 0.0f);
}
