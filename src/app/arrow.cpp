#include "app/arrow.h"

#include "app/mainwnd.h"

std::int16_t OldX = 0, OldY = 0, OldDX = 0, OldDY = 0;
std::int16_t AX1 = 0, AY1 = 0, AX2 = 0, AY2 = 0;

void XorArrowFigure(HWND window) {
    HDC dc = GetDC(window);
    RECT client;
    GetClientRect(window, &client);
    int bar = GetSystemMetrics(SM_CXHTHUMB);
    // Only the view: the arrow never reaches into the panel or under the scroll bars.
    IntersectClipRect(dc, PANEL_WIDTH, 0, client.right - bar, client.bottom - bar);
    int old_mix = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN old_pen = SelectObject(dc, pen);
    MoveTo(dc, OldX, OldY);
    LineTo(dc, OldDX, OldDY);
    LineTo(dc, AX1, AY1);
    LineTo(dc, AX2, AY2);
    LineTo(dc, OldDX, OldDY);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    SetROP2(dc, old_mix);
    SelectClipRgn(dc, nullptr);
    ReleaseDC(window, dc);
}
