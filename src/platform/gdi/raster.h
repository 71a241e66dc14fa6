#pragma once
// What every primitive shares: the drawable box of a context (surface bounds cut by the clip),
// the one pixel routine that applies the mix, and the bookkeeping of what was touched. Private
// to the drawing layer.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gdi.h"

namespace gdi_detail {

constexpr COLORREF kColorMask = 0x00FFFFFF;
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

// Where a context may draw. box is the bounding rectangle of the surface cut by the clip; with
// more than one clip rectangle a pixel inside box must also lie inside one of them.
struct Clip {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
    const RECT* rects = nullptr;
    std::size_t count = 0;
    bool multi = false;

    bool empty() const { return left >= right || top >= bottom; }

    bool in_rects(int x, int y) const {
        for (std::size_t i = 0; i < count; ++i) {
            const RECT& r = rects[i];
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        }
        return false;
    }

    bool contains(int x, int y) const {
        if (x < left || x >= right || y < top || y >= bottom) return false;
        return !multi || in_rects(x, y);
    }
};

inline Clip clip_of(const DeviceContext* dc) {
    Clip c;
    const BitmapObject* s = dc->surface;
    if (!s || s->bits.empty()) return c;
    c.right = s->width;
    c.bottom = s->height;
    if (!dc->clipped) return c;
    if (dc->clip.empty()) {
        c.right = c.bottom = 0;
        return c;
    }
    int l = dc->clip[0].left, t = dc->clip[0].top, r = dc->clip[0].right, b = dc->clip[0].bottom;
    for (std::size_t i = 1; i < dc->clip.size(); ++i) {
        const RECT& q = dc->clip[i];
        l = std::min(l, q.left);
        t = std::min(t, q.top);
        r = std::max(r, q.right);
        b = std::max(b, q.bottom);
    }
    c.left = std::max(c.left, l);
    c.top = std::max(c.top, t);
    c.right = std::min(c.right, r);
    c.bottom = std::min(c.bottom, b);
    c.rects = dc->clip.data();
    c.count = dc->clip.size();
    c.multi = c.count > 1;
    return c;
}

// One pixel of a pen stroke: the mix of pen colour p with the screen d, over the 24 bits.
inline COLORREF mix(int rop2, COLORREF p, COLORREF d) {
    COLORREF v;
    switch (rop2) {
        case R2_BLACK: v = 0; break;
        case R2_NOTMERGEPEN: v = ~(p | d); break;
        case R2_MASKNOTPEN: v = ~p & d; break;
        case R2_NOTCOPYPEN: v = ~p; break;
        case R2_MASKPENNOT: v = p & ~d; break;
        case R2_NOT: v = ~d; break;
        case R2_XORPEN: v = p ^ d; break;
        case R2_NOTMASKPEN: v = ~(p & d); break;
        case R2_MASKPEN: v = p & d; break;
        case R2_NOTXORPEN: v = ~(p ^ d); break;
        case R2_NOP: v = d; break;
        case R2_MERGENOTPEN: v = ~p | d; break;
        case R2_MERGEPEN: v = p | d; break;
        case R2_MERGEPENNOT: v = p | ~d; break;
        case R2_WHITE: v = kColorMask; break;
        default: v = p; break;  // R2_COPYPEN
    }
    return v & kColorMask;
}

inline void put_pen_pixel(COLORREF* where, int rop2, COLORREF pen) {
    *where = (rop2 == R2_COPYPEN) ? pen : mix(rop2, pen, *where);
}

// Adds a rectangle (already inside the surface) to what the context may have changed.
inline void touch(DeviceContext* dc, int left, int top, int right, int bottom) {
    if (left >= right || top >= bottom) return;
    if (!dc->any_touched) {
        dc->touched = RECT{left, top, right, bottom};
        dc->any_touched = true;
        return;
    }
    RECT& t = dc->touched;
    if (left < t.left) t.left = left;
    if (top < t.top) t.top = top;
    if (right > t.right) t.right = right;
    if (bottom > t.bottom) t.bottom = bottom;
}

// A stroke of one row, columns x0..x1-1, drawn with the pen through the mix.
void pen_span(DeviceContext* dc, const Clip& clip, std::int64_t x0, std::int64_t x1, std::int64_t y,
              COLORREF pen);
// A stroke of one column, rows y0..y1-1.
void pen_column(DeviceContext* dc, const Clip& clip, std::int64_t x, std::int64_t y0,
                std::int64_t y1, COLORREF pen);
// A fill of columns x0..x1-1, rows y0..y1-1 with the colour as it is.
void fill_box(DeviceContext* dc, const Clip& clip, std::int64_t x0, std::int64_t y0,
              std::int64_t x1, std::int64_t y1, COLORREF color);

// The colour of a pen that strokes, or false when it draws nothing.
inline bool pen_color(const DeviceContext* dc, COLORREF& color) {
    if (!dc->pen || dc->pen->style == PS_NULL) return false;
    color = dc->pen->color;
    return true;
}

// Pixel count above which a bitmap is refused rather than allocated.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 26;

// A black bitmap, or null when the size is not positive or above kMaxBitmapPixels.
BitmapObject* allocate_bitmap(int width, int height);

// Text: the pieces the objects code needs from the font code.
void make_font_face(FontObject* font);

}  // namespace gdi_detail
