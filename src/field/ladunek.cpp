/*
 * Paints one charge's symbol in layers, disc, then sign, then digit, putting the context's
 * previous brush, pen and font back after use.
 */
#include "field/ladunek.h"

HFONT LargeFont = nullptr;

void ladunek::Draw(HDC hdc) const {
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);

    // The disc takes the context's current pen as its outline.
    HBRUSH brush = CreateSolidBrush(q > 0 ? red : blue);
    HBRUSH old_brush = SelectObject(hdc, brush);
    // The right and bottom bounds are exclusive, so + 8 centres a 15-pixel disc, x - 7 .. x + 7.
    Ellipse(hdc, x - 7, y - 7, x + 8, y + 8);
    SelectObject(hdc, old_brush);
    DeleteObject(brush);

    HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFFFF);
    HPEN old_pen = SelectObject(hdc, pen);
    // Lines leave out their end point: each stroke covers seven pixels, x - 3 .. x + 3.
    for (int k = -1; k <= 1; ++k) {
        MoveTo(hdc, x - 3, y + k);
        LineTo(hdc, x + 4, y + k);
    }
    if (q > 0) {
        for (int k = -1; k <= 1; ++k) {
            MoveTo(hdc, x + k, y - 3);
            LineTo(hdc, x + k, y + 4);
        }
        SetTextColor(hdc, red);
    } else {
        SetTextColor(hdc, blue);
    }
    SelectObject(hdc, old_pen);
    DeleteObject(pen);

    HFONT old_font = LargeFont ? SelectObject(hdc, LargeFont) : nullptr;
    // Negating q happens in int, so even -32768 gives a valid 32768, which then draws no digit.
    const int magnitude = q < 0 ? -q : q;
    if (magnitude >= 1 && magnitude <= 5) {
        const char digit = static_cast<char>('0' + magnitude);
        TextOut(hdc, x + 11, y - 10, &digit, 1);
    }
    if (old_font) SelectObject(hdc, old_font);
    // Text colour ends as black, not as the caller's earlier colour.
    SetTextColor(hdc, 0);
}
