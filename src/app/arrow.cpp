/*
 * Draws the test-charge arrow from shared globals and toggles it on the screen. The window
 * overload only borrows a context; the other sets clip, mix and pen around DrawArrowFigure.
 * Erasing repeats the drawing, so the globals must keep their values until the old arrow is gone.
 */
#include "app/arrow.h"

#include "app/mainwnd.h"

std::int16_t OldX = 0, OldY = 0;
std::int32_t OldDX = 0, OldDY = 0;
std::int32_t AX1 = 0, AY1 = 0, AX2 = 0, AY2 = 0;

void DrawArrowFigure(HDC dc, int dx, int dy) {
    MoveTo(dc, OldX + dx, OldY + dy);
    LineTo(dc, OldDX + dx, OldDY + dy);
    LineTo(dc, AX1 + dx, AY1 + dy);
    LineTo(dc, AX2 + dx, AY2 + dy);
    LineTo(dc, OldDX + dx, OldDY + dy);
}

void XorArrowFigure(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    int bar = GetSystemMetrics(SM_CXHTHUMB);
    // Only the view: the arrow never reaches into the panel or under the scroll bars.
    IntersectClipRect(dc, PANEL_WIDTH, 0, client.right - bar, client.bottom - bar);
    int old_mix = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN old_pen = SelectObject(dc, pen);
    DrawArrowFigure(dc);
    // GDI does not delete a pen still selected into a context.
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    SetROP2(dc, old_mix);
    SelectClipRgn(dc, nullptr);
}

void XorArrowFigure(HWND window) {
    HDC dc = GetDC(window);
    XorArrowFigure(window, dc);
    ReleaseDC(window, dc);
}
