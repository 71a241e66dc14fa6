#pragma once
// A numeric readout: a raised frame, a label picture stretched over it, and a sunken row of
// seven-segment digits. The leftmost digit is the sign place; the others show the magnitude
// with up to ndig - 1 significant digits, a decimal point and, for very large or small values,
// a one-digit mantissa with an exponent (1E-05).

#include <cstdint>

#include "panel/dig.h"
#include "platform/user/user.h"

class display {
public:
    static constexpr int kMaxDigits = 11;
    static constexpr int kLabelSize = 30;  // with the terminating zero
    static constexpr int kUnitSize = 10;

    // The outer box and the digit row's box, in client coordinates of the window.
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::int16_t rowleft = 0, rowtop = 0, rowright = 0, rowbottom = 0;
    std::int16_t point = -1;  // digit that carries the decimal point, -1 none
    std::int16_t sym[kMaxDigits] = {-2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2};  // 0 leftmost
    std::int16_t ndig = 0;
    std::int16_t digw = 0, digh = 0;  // one digit cell
    std::int16_t pic = -1;            // label picture in Gif, -1 none
    dig digits[kMaxDigits];
    char label[kLabelSize] = {};
    char unit[kUnitSize] = {};

    // Configures the instrument without drawing. With the label "gif" the unit text is the
    // number of the label picture. A picture number outside 0..12, a digit count outside 1..11
    // or a label or unit too long for its field is a caller's error: it asserts in debug builds
    // and otherwise leaves an empty instrument (no digits, no picture) that draws only its
    // outer frame.
    void init(int left, int top, int right, int size, int ndig, const char* label,
              const char* unit);

    // Shows the value at once: formats it and repaints the digits through a context of the
    // window. The frame and the label stay as they are.
    void set(HWND hwnd, float value);

    // Paints the whole instrument with the last value shown.
    void draw(HDC hdc);

    // Fills sym and point for the value, as set() shows it; draws nothing.
    void format(float value);

    // The whole number the digit row shows, or -1 when it shows anything else (a sign, a point,
    // an exponent, nothing).
    int shown_whole_number() const;

private:
    void draw_digits(HDC hdc);
};
