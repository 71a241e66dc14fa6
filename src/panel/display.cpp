#include "panel/display.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/numbers.h"
#include "image/gif_table.h"
#include "image/gifimage.h"
#include "image/image.h"
#include "panel/frames.h"

namespace {

// The decimal text of printf's %.*g: `digits` significant digits (at least one), fixed
// notation unless the exponent is below -4 or at least `digits`, trailing zeros of a fraction
// and a bare point dropped, an exponent as 'e', a sign and at least two digits. Independent of
// the process's locale, so the point is always '.'.
int general_text(double value, int digits, char* out, int capacity) {
#if defined(__EMSCRIPTEN__)
    // The browser's C++ library has no floating-point to_chars; its printf knows no locale
    // but the C one, so %.*g gives the same text there.
    const int length = std::snprintf(out, static_cast<std::size_t>(capacity), "%.*g",
                                     digits < 1 ? 1 : digits, value);
    if (length < 0 || length >= capacity) {
        out[0] = '\0';
        return 0;
    }
    return length;
#else
    auto result = std::to_chars(out, out + capacity - 1, value, std::chars_format::general,
                                digits < 1 ? 1 : digits);
    if (result.ec != std::errc()) {
        out[0] = '\0';
        return 0;
    }
    *result.ptr = '\0';
    return static_cast<int>(result.ptr - out);
#endif
}

bool fits(const char* text, int capacity) {
    return std::strlen(text) < static_cast<std::size_t>(capacity);
}

}  // namespace

void display::init(int left_, int top_, int right_, int size, int ndig_, const char* label_,
                   const char* unit_) {
    if (label_ == nullptr) label_ = "";
    if (unit_ == nullptr) unit_ = "";

    bool valid =
        ndig_ >= 1 && ndig_ <= kMaxDigits && fits(label_, kLabelSize) && fits(unit_, kUnitSize);
    long picture = -1;
    if (std::strcmp(label_, "gif") == 0) {
        picture = std::strtol(unit_, nullptr, 10);
        if (picture < 0 || picture >= PICTURE_COUNT) valid = false;
    }
    assert(valid && "display: picture 0..12, 1..11 digits, label < 30 and unit < 10 bytes");

    using poltrax::low16;
    pic = valid ? low16(static_cast<int>(picture)) : -1;
    left = low16(left_);
    top = low16(top_);
    right = low16(right_);
    ndig = valid ? low16(ndig_) : 0;

    digits[0].init(0, 0, size);
    digw = digits[0].width;
    digh = digits[0].height;

    rowleft = low16(left + 7);
    rowtop = low16(top + 20);
    for (int i = 0; i < kMaxDigits; ++i) sym[i] = -2;
    for (int i = 0; i < ndig; ++i) digits[i].init(rowleft + i * digw - i, rowtop, size);
    if (ndig > 0) sym[ndig - 1] = 0;  // a fresh instrument shows a single 0 at the right
    rowright = low16(rowleft + ndig * digw - ndig);
    rowbottom = low16(rowtop + digh);
    bottom = low16(rowbottom + 7);

    if (valid) {
        std::strcpy(label, label_);
        std::strcpy(unit, unit_);
    } else {
        label[0] = '\0';
        unit[0] = '\0';
    }
    point = -1;
}

void display::format(float value) {
    const int n = ndig;
    if (n < 1 || n > kMaxDigits) return;

    // Enough for any float in %g form with up to ten significant digits.
    char s[48];
    const double magnitude = std::fabs(static_cast<double>(value));
    int len = general_text(magnitude, n - 1, s, sizeof s);
    // An exponent keeps only the mantissa's leading digit: 1.2346e+05 becomes 1e+05.
    if (const char* e = std::strchr(s, 'e')) {
        std::memmove(s + 1, e, std::strlen(e) + 1);
        len = static_cast<int>(std::strlen(s));
    }
    if (len > n) len = general_text(magnitude, 1, s, sizeof s);

    point = -1;
    if (len > n) {
        for (int i = 0; i < n; ++i) sym[i] = -1;  // overflow: a row of minus signs
    } else {
        // From the right. The point takes no place of its own: it is carried by the digit
        // before it, which lands on the same place.
        int shift = 0;
        for (int k = 0; k < n; ++k) {
            const int place = n - 1 - k + shift;
            if (k >= len) {
                sym[place] = -2;
                continue;
            }
            const char ch = s[len - 1 - k];
            if (ch >= '0' && ch <= '9') {
                sym[place] = static_cast<std::int16_t>(ch - '0');
            } else if (ch == '.') {
                point = static_cast<std::int16_t>(place);
                shift = 1;
            } else if (ch == 'e') {
                sym[place] = -3;
            } else if (ch == '-') {
                sym[place] = -1;
            } else {
                sym[place] = -2;
            }
        }
    }
    // Negative zero is not below zero, so it shows no sign.
    sym[0] = value < 0 ? -1 : -2;
}

void display::draw_digits(HDC hdc) {
    for (int i = 0; i < ndig; ++i) digits[i].draw(hdc, sym[i], i == point);
}

void display::set(HWND hwnd, float value) {
    format(value);
    HDC hdc = GetDC(hwnd);
    if (hdc == nullptr) return;
    draw_digits(hdc);
    ReleaseDC(hwnd, hdc);
}

void display::draw(HDC hdc) {
    DrawFrameOut(hdc, left, top, right, bottom);
    // An instrument refused by init has no digit row either: only its outer frame shows.
    if (ndig < 1) return;
    if (pic >= 0 && pic < PICTURE_COUNT && Gif[pic] != nullptr)
        Gif[pic]->show(hdc, 0, 0, left + 2, top + 2, right - left - 4, bottom - top - 4, SRCCOPY);
    DrawFrameIn(hdc, rowleft - 2, rowtop - 2, rowright + 2, rowbottom + 1);
    draw_digits(hdc);
}

int display::shown_whole_number() const {
    if (ndig < 2 || point >= 0 || sym[0] != -2) return -1;
    int value = 0;
    bool any = false;
    for (int i = 1; i < ndig; ++i) {
        const int symbol = sym[i];
        if (symbol == -2 && !any) continue;  // leading blanks
        if (symbol < 0 || symbol > 9) return -1;
        value = value * 10 + symbol;
        any = true;
    }
    return any ? value : -1;
}
