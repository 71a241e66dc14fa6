#include "panel/frames.h"

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Two lines from (x0, y0) through (x1, y1) to (x2, y2) in one colour. Lines leave out their
// end point, so each corner is drawn once, by the line that starts there.
void corner(HDC hdc, COLORREF colour, int x0, int y0, int x1, int y1, int x2, int y2) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HPEN old = SelectObject(hdc, pen);
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

}  // namespace

void DrawFrameOut(HDC hdc, int left, int top, int right, int bottom) {
    corner(hdc, kGrey, left + 1, bottom, right, bottom, right, top + 1);
    corner(hdc, kWhite, left, bottom, left, top, right, top);
}

void DrawFrameIn(HDC hdc, int left, int top, int right, int bottom) {
    corner(hdc, kGrey, left, bottom, left, top, right, top);
    corner(hdc, kWhite, left + 1, bottom, right, bottom, right, top + 1);
}
