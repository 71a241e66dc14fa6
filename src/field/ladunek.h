#pragma once
// A point charge on the canvas: where it sits, how many elementary charges it carries, what
// potential it makes at a point, and how it is drawn.
//
// The potential of one charge at (px, py) is V = q / r with r = sqrt(dx^2 + dy^2), dx = px - x
// and dy = py - y in canvas pixels and q in elementary charges, without any physical constant.
// At the charge's own pixel, where r = 0, it stands in with V = 0.71 q.

#include <cmath>
#include <cstdint>

#include "base/numbers.h"
#include "platform/gdi/gdi.h"

// V at a charge's own pixel is this factor times q.
constexpr double SELF_TERM_FACTOR = 0.71;

// The charge table holds at most this many charges.
constexpr int MAX_CHARGES = 50;

// The font of the charge digits; made at start-up, released at the end. While it is null the
// digits are written in the context's own font.
extern HFONT LargeFont;

struct ladunek {
    std::int16_t x;
    std::int16_t y;
    std::int16_t q;

    // Each value keeps its low 16 bits, as a charge file may give any integer.
    void Set(int nx, int ny, int nq) {
        x = poltrax::low16(nx);
        y = poltrax::low16(ny);
        q = poltrax::low16(nq);
    }

    // The potential this charge makes at (px, py). The offsets are held in single precision
    // and everything after them is formed in double; the result is single precision again.
    float GetV(float px, float py) const {
        const float dx = static_cast<float>(static_cast<double>(px) - x);
        const float dy = static_cast<float>(static_cast<double>(py) - y);
        if (dx == 0.0f && dy == 0.0f) return static_cast<float>(q * SELF_TERM_FACTOR);
        const double r2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
        return static_cast<float>(q / std::sqrt(r2));
    }

    // The charge's symbol: a red disc with a white plus for a positive charge, a blue disc with
    // a white minus otherwise, and the number of elementary charges (1 to 5) beside it.
    void Draw(HDC hdc) const;
};
