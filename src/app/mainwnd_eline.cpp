// Field lines: one through a clicked point, and the automatic picture around every charge.

#include "app/cursors.h"
#include "app/mainwnd.h"
#include "field/field_line.h"
#include "image/gif_table.h"
#include "image/gifimage.h"

void TMainWnd::DrawELine(float cx, float cy) {
    const float x0 = static_cast<float>(ScrollX + static_cast<double>(cx) - 100.0);
    const float y0 = static_cast<float>(ScrollY + static_cast<double>(cy));
    HDC canvas = MemDC;
    HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    HPEN previous = SelectObject(canvas, green);
    TraceFieldLine([this](int x, int y) { return GetGlobalV(x, y); }, Q, NQ, x0, y0,
                   [canvas](int x1, int y1, int x2, int y2) {
                       MoveTo(canvas, x1, y1);
                       LineTo(canvas, x2, y2);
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
    // The symbols over the lines.
    RedrawCharges();
    SetCursor(hcursorOld);
    hcursorOld = nullptr;
    Disp[6].set(HWindow, 0.0f);
}
