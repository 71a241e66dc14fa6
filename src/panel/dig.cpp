#include "panel/dig.h"

#include <cassert>

#include "base/numbers.h"

namespace {

// Bar length of each size class; the thickness follows from the strokes in belka().
constexpr int kSegLen[5] = {5, 6, 8, 11, 14};

constexpr COLORREF kCellColour = RGB(0, 0, 64);
constexpr COLORREF kDimColour = RGB(0, 128, 0);
constexpr COLORREF kLitColour = RGB(255, 255, 255);

// Bars lit by each symbol, bit b for bar b.
constexpr unsigned bars_of(int symbol) {
    switch (symbol) {
        case 0: return 0b1011111;
        case 1: return 0b0001100;
        case 2: return 0b1110110;
        case 3: return 0b1111100;
        case 4: return 0b0101101;
        case 5: return 0b1111001;
        case 6: return 0b1111011;
        case 7: return 0b0011100;
        case 8: return 0b1111111;
        case 9: return 0b1111101;
        case -1: return 0b0100000;
        case -3: return 0b1110011;
        default: return 0;
    }
}

void stroke(HDC hdc, int x0, int y0, int x1, int y1) {
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
}

// One drawing step in one colour: its own pen and brush, the previous ones put back after.
class ColourStep {
public:
    ColourStep(HDC hdc, COLORREF colour)
        : hdc_(hdc), pen_(CreatePen(PS_SOLID, 1, colour)), brush_(CreateSolidBrush(colour)) {
        old_pen_ = SelectObject(hdc_, pen_);
        old_brush_ = SelectObject(hdc_, brush_);
    }
    ~ColourStep() {
        SelectObject(hdc_, old_pen_);
        SelectObject(hdc_, old_brush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    ColourStep(const ColourStep&) = delete;
    ColourStep& operator=(const ColourStep&) = delete;

private:
    HDC hdc_;
    HPEN pen_;
    HBRUSH brush_;
    HPEN old_pen_ = nullptr;
    HBRUSH old_brush_ = nullptr;
};

}  // namespace

void dig::init(int left_, int top_, int size_) {
    assert(size_ >= 1 && size_ <= 5 && "dig: size class must be 1..5");
    if (size_ < 1) size_ = 1;
    if (size_ > 5) size_ = 5;
    using poltrax::low16;
    left = low16(left_);
    top = low16(top_);
    size = low16(size_);
    seglen = low16(kSegLen[size_ - 1]);
    width = low16(2 * size + seglen + 4);
    height = low16(2 * size + 2 * seglen + 3);
    xl = low16(left + size + 1);
    xr = low16(left + size + seglen);
    yt = low16(top + size + 1);
    ym = low16(yt + seglen);
    yb = low16(ym + seglen);
}

void dig::belka(HDC hdc, int bar) {
    if (bar >= 0 && bar <= 3) {
        // Each stroke away from the centre is one pixel shorter at both ends: the bar tapers
        // and the corners between bars stay open.
        const int col = bar < 2 ? xl : xr;
        const int r0 = (bar % 2 == 0) ? yt : ym;
        const int r1 = (bar % 2 == 0) ? ym : yb;
        const int side = bar < 2 ? -1 : 1;  // the outer side of the digit
        stroke(hdc, col, r0 + 1, col, r1);
        if (size >= 2) stroke(hdc, col + side, r0 + 2, col + side, r1 - 1);
        if (size >= 3) stroke(hdc, col - side, r0 + 2, col - side, r1 - 1);
        if (size == 5) {
            stroke(hdc, col - 2, r0 + 3, col - 2, r1 - 2);
            stroke(hdc, col + 2, r0 + 3, col + 2, r1 - 2);
        }
    } else if (bar >= 4 && bar <= 6) {
        const int row = bar == 4 ? yt : bar == 5 ? ym : yb;
        // A two-pixel bar grows outward; for the middle bar that is upward.
        const int side = bar == 6 ? 1 : -1;
        stroke(hdc, xl + 1, row, xr, row);
        if (size >= 2) stroke(hdc, xl + 2, row + side, xr - 1, row + side);
        if (size >= 3) stroke(hdc, xl + 2, row - side, xr - 1, row - side);
        if (size == 5) {
            stroke(hdc, xl + 3, row - 2, xr - 2, row - 2);
            stroke(hdc, xl + 3, row + 2, xr - 2, row + 2);
        }
    } else if (bar == 7) {
        Rectangle(hdc, xr + 2, yb, xr + size + 3, yb + size + 1);
    }
}

void dig::draw(HDC hdc, int symbol, int point) {
    {
        ColourStep step(hdc, kCellColour);
        Rectangle(hdc, left, top, left + width, top + height);
    }
    {
        ColourStep step(hdc, kDimColour);
        for (int bar = 0; bar <= 7; ++bar) belka(hdc, bar);
    }
    {
        ColourStep step(hdc, kLitColour);
        const unsigned lit = bars_of(symbol);
        for (int bar = 0; bar <= 6; ++bar)
            if (lit & (1u << bar)) belka(hdc, bar);
        if (point != 0) belka(hdc, 7);
    }
}
