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

// A line's segments in green into the canvas, in the order the trace made them.
void DrawSegments(HDC canvas, const FieldLineSegments& segments) {
    for (const FieldLineSegment& s : segments) {
        MoveTo(canvas, s.x1, s.y1);
        LineTo(canvas, s.x2, s.y2);
    }
}

}  // namespace

void TMainWnd::DrawELine(float cx, float cy) {
    const float x0 = static_cast<float>(ScrollX + static_cast<double>(cx) - 100.0);
    const float y0 = static_cast<float>(ScrollY + static_cast<double>(cy));
    HDC canvas = MemDC;
    HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    HPEN previous = SelectObject(canvas, green);
    if (PlainFieldForms())
        TraceFieldLine([this](int x, int y) { return GetGlobalV(x, y); }, Q, NQ, x0, y0,
                       [canvas](int x1, int y1, int x2, int y2) {
                           MoveTo(canvas, x1, y1);
                           LineTo(canvas, x2, y2);
                       });
    else
        // The two passes are independent: they are traced side by side, with their samples in
        // vector lanes, and drawn forward pass first, as one trace after the other draws them.
        TraceFieldLineInOrder(Q, NQ, x0, y0, [canvas](int, const FieldLineSegments& segments) {
            DrawSegments(canvas, segments);
        });
    SelectObject(canvas, previous);
    DeleteObject(green);
    InvalidateView();
}

void TMainWnd::CMAutoDrawELines(RTMessage) {
    // The busy picture goes straight to the screen; the tool picture comes back with the paint
    // after the command.
    HDC screen = GetDC(HWindow);
    if (Gif[12] != nullptr) Gif[12]->show(screen, 0, 0, 10, 340, 80, 80, SRCCOPY);
    ReleaseDC(HWindow, screen);
    hcursorOld = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    if (PlainFieldForms()) {
        std::int32_t total = 0;
        for (int i = 0; i < NQ; ++i) total += FieldLinesAroundCharge(Q[i].q);
        std::int32_t done = 0;
        for (int i = 0; i < NQ; ++i) {
            const std::int32_t lines = FieldLinesAroundCharge(Q[i].q);
            for (std::int32_t j = 0; j < lines; ++j) {
                const FieldLineStart start = FieldLineStartAround(Q[i].x, Q[i].y, j, lines);
                // Through client coordinates, as a click would give them.
                DrawELine(static_cast<float>(static_cast<double>(start.x) - ScrollX + 100.0),
                          static_cast<float>(static_cast<double>(start.y) - ScrollY));
                ++done;
                Disp[6].set(HWindow, static_cast<float>((done * 1000 / total) / 10));
            }
        }
    } else {
        // Every line's start, in drawing order, through client coordinates as a click would
        // give them and back to the canvas as DrawELine takes them.
        std::vector<FieldLineStart> starts;
        for (int i = 0; i < NQ; ++i) {
            const std::int32_t lines = FieldLinesAroundCharge(Q[i].q);
            for (std::int32_t j = 0; j < lines; ++j) {
                const FieldLineStart start = FieldLineStartAround(Q[i].x, Q[i].y, j, lines);
                const float cx = static_cast<float>(static_cast<double>(start.x) - ScrollX + 100.0);
                const float cy = static_cast<float>(static_cast<double>(start.y) - ScrollY);
                starts.push_back({static_cast<float>(ScrollX + static_cast<double>(cx) - 100.0),
                                  static_cast<float>(ScrollY + static_cast<double>(cy))});
            }
        }
        // The lines are traced on the worker pool, side by side in vector lanes, and drawn
        // here in table order, each followed by the progress, as line after line is drawn.
        const std::int32_t total = static_cast<std::int32_t>(starts.size());
        std::int32_t done = 0;
        HDC canvas = MemDC;
        TraceFieldLinesInOrder(Q, NQ, starts.data(), total,
                               [&](int, const FieldLineSegments& segments) {
                                   HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
                                   HPEN previous = SelectObject(canvas, green);
                                   DrawSegments(canvas, segments);
                                   SelectObject(canvas, previous);
                                   DeleteObject(green);
                                   InvalidateView();
                                   ++done;
                                   Disp[6].set(HWindow,
                                               static_cast<float>((done * 1000 / total) / 10));
                               });
    }
    // The symbols over the lines.
    RedrawCharges();
    SetCursor(hcursorOld);
    hcursorOld = nullptr;
    Disp[6].set(HWindow, 0.0f);
}
