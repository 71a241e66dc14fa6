#pragma once
// Field lines and the potential map written out once more, straight from their rules and
// without the program's helpers, drawn with the same drawing calls into a context of the test's
// own. The window's commands and the command line are held to these pictures pixel for pixel,
// whatever faster forms the program computes them with.
//
// Every value the rules store is a float here, and every expression between two stores is
// written in double; a pixel is the float truncated toward zero.

#include <cmath>
#include <cstdint>
#include <vector>

#include "field/ladunek.h"
#include "platform/gdi/gdi.h"

namespace plain {

struct Charge {
    int x, y, q;
};

inline int Pixel(float v) { return static_cast<int>(v); }  // toward zero; tests stay in range

// The sum of q / r in table order at an integer pixel; 0.71 q at a charge's own pixel.
inline float Potential(const std::vector<Charge>& charges, int px, int py) {
    float total = 0.0f;
    for (const Charge& c : charges) {
        const float ox = static_cast<float>(static_cast<double>(px) - c.x);
        const float oy = static_cast<float>(static_cast<double>(py) - c.y);
        float v;
        if (ox == 0.0f && oy == 0.0f)
            v = static_cast<float>(c.q * 0.71);
        else
            v = static_cast<float>(
                c.q / std::sqrt(static_cast<double>(ox) * ox + static_cast<double>(oy) * oy));
        total = static_cast<float>(static_cast<double>(v) + total);
    }
    return total;
}

// One pass from (x, y) with the sign s, drawing each step with the context's pen.
inline void FieldLinePass(HDC dc, const std::vector<Charge>& charges, float x, float y, float s) {
    const float h = 0.5f;
    float count = 0.0f;
    for (;;) {
        const float v1 =
            Potential(charges, Pixel(static_cast<float>(x - static_cast<double>(h))), Pixel(y));
        const float v2 =
            Potential(charges, Pixel(static_cast<float>(x + static_cast<double>(h))), Pixel(y));
        const float ex = static_cast<float>((static_cast<double>(v1) - v2) / (2.0 * h));
        const float v3 =
            Potential(charges, Pixel(x), Pixel(static_cast<float>(y - static_cast<double>(h))));
        const float v4 =
            Potential(charges, Pixel(x), Pixel(static_cast<float>(y + static_cast<double>(h))));
        const float ey = static_cast<float>((static_cast<double>(v3) - v4) / (2.0 * h));
        const float e = static_cast<float>(
            std::sqrt(static_cast<double>(ex) * ex + static_cast<double>(ey) * ey));
        bool stop = false;
        if (e == 0.0f) {
            count = 3000.0f;
        } else {
            const float dx = static_cast<float>(static_cast<double>(s) * ex / e);
            const float dy = static_cast<float>(static_cast<double>(s) * ey / e);
            MoveTo(dc, Pixel(x), Pixel(y));
            LineTo(dc, Pixel(static_cast<float>(static_cast<double>(x) + dx)),
                   Pixel(static_cast<float>(static_cast<double>(y) + dy)));
            x = static_cast<float>(static_cast<double>(x) + dx);
            y = static_cast<float>(static_cast<double>(y) + dy);
            for (const Charge& c : charges) {
                const float ax = static_cast<float>(std::fabs(static_cast<double>(x) - c.x));
                const float ay = static_cast<float>(std::fabs(static_cast<double>(y) - c.y));
                if (ax != 0.0f && ay != 0.0f && ax < 5.0f && ay < 5.0f) stop = true;
            }
            count = static_cast<float>(static_cast<double>(count) + 1.0);
        }
        if (!(x < 800.0f && y < 800.0f && x != 0.0f && y != 0.0f && !stop && count < 3000.0f))
            return;
    }
}

// A click's line: the client point (cx, cy) over a view scrolled to (scroll_x, scroll_y), in a
// green pen, forward and then backward.
inline void FieldLine(HDC dc, const std::vector<Charge>& charges, int scroll_x, int scroll_y,
                      float cx, float cy) {
    const float x0 = static_cast<float>(scroll_x + static_cast<double>(cx) - 100.0);
    const float y0 = static_cast<float>(scroll_y + static_cast<double>(cy));
    HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    HPEN before = SelectObject(dc, green);
    FieldLinePass(dc, charges, x0, y0, 1.0f);
    FieldLinePass(dc, charges, x0, y0, -1.0f);
    SelectObject(dc, before);
    DeleteObject(green);
}

inline void DrawCharges(HDC dc, const std::vector<Charge>& charges) {
    for (const Charge& c : charges) {
        ladunek symbol;
        symbol.Set(c.x, c.y, c.q);
        symbol.Draw(dc);
    }
}

struct CircleStart {
    float x, y;
};

// Start j of the n lines around the charge at (x, y): 30 pixels out at the angle j 2 pi / n.
// Each stored value goes through a volatile float, so that no optimiser can leave out its
// rounding to single precision.
inline CircleStart StartOnCircle(int x, int y, std::int32_t j, std::int32_t n) {
    const float pi = 3.1415927f;
    volatile float theta = static_cast<float>(j * static_cast<double>(pi) * 2.0 / n);
    volatile float rx = static_cast<float>(30.0 * std::cos(static_cast<double>(theta)));
    volatile float ry = static_cast<float>(30.0 * std::sin(static_cast<double>(theta)));
    volatile float sx = static_cast<float>(x + static_cast<double>(rx));
    volatile float sy = static_cast<float>(y + static_cast<double>(ry));
    return {sx, sy};
}

// The automatic picture for charges of 1 to 5 elementary charges; the progress shown after each
// line, then the final 0, go to *progress.
inline void AutoFieldLines(HDC dc, const std::vector<Charge>& charges, int scroll_x, int scroll_y,
                           std::vector<int>* progress) {
    std::int32_t total = 0;
    for (const Charge& c : charges) total += 9 * std::abs(c.q);
    std::int32_t done = 0;
    for (const Charge& c : charges) {
        const std::int32_t n = 9 * std::abs(c.q);
        for (std::int32_t j = 0; j < n; ++j) {
            const CircleStart s = StartOnCircle(c.x, c.y, j, n);
            const float sx = s.x, sy = s.y;
            FieldLine(dc, charges, scroll_x, scroll_y,
                      static_cast<float>(static_cast<double>(sx) - scroll_x + 100.0),
                      static_cast<float>(static_cast<double>(sy) - scroll_y));
            ++done;
            if (progress) progress->push_back((done * 1000 / total) / 10);
        }
    }
    DrawCharges(dc, charges);
    if (progress) progress->push_back(0);
}

// Grid dots and axes over whatever the context holds.
inline void GridOver(HDC dc) {
    for (int at = 0; at < 800; at += 50)
        for (int t = 0; t < 800; t += 5) {
            SetPixel(dc, at, t, RGB(192, 192, 192));
            SetPixel(dc, t, at, RGB(192, 192, 192));
        }
    for (int i = 0; i < 800; ++i) {
        SetPixel(dc, i, 400, RGB(128, 128, 128));
        SetPixel(dc, 400, i, RGB(128, 128, 128));
    }
}

// The map, with the grid and the charges over it. A flat field (hi = lo) has no scale; it is
// given the middle shade 127. The progress of every column, then the final 0, go to *progress.
inline void Map(HDC dc, const std::vector<Charge>& charges, std::vector<int>* progress) {
    float max = Potential(charges, 0, 0);
    float min = max;
    for (int x = 0; x <= 798; x += 2) {
        for (int y = 0; y <= 798; y += 2) {
            const float v = Potential(charges, x, y);
            if (v > max) max = v;
            if (v < min) min = v;
        }
        if (progress) progress->push_back((x * 500 / 800) / 10);
    }
    const float hi = static_cast<float>(max * 0.05);
    const float lo = static_cast<float>(min * 0.05);
    for (int x = 0; x <= 798; x += 2) {
        for (int y = 0; y <= 798; y += 2) {
            const float v = Potential(charges, x, y);
            int level;
            if (v > hi)
                level = 255;
            else if (v < lo)
                level = 0;
            else if (hi == lo)
                level = 127;
            else
                level = static_cast<int>(255.0 * (static_cast<double>(v) - lo) /
                                         (static_cast<double>(hi) - lo));
            const COLORREF shade = RGB(level, 0, level);
            SetPixel(dc, x, y, shade);
            SetPixel(dc, x + 1, y, shade);
            SetPixel(dc, x, y + 1, shade);
            SetPixel(dc, x + 1, y + 1, shade);
        }
        if (progress) progress->push_back((x * 500 / 800) / 10 + 50);
    }
    GridOver(dc);
    DrawCharges(dc, charges);
    if (progress) progress->push_back(0);
}

// A fresh canvas: white inside a black edge, then the grid.
inline void ClearedCanvas(HDC dc) {
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x)
            SetPixel(dc, x, y,
                     x == 0 || y == 0 || x == 799 || y == 799 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    GridOver(dc);
}

}  // namespace plain
