// Pixels and lines. Lines are the classic Bresenham walk from the current point, leaving out
// the end point, so a polyline never draws a shared vertex twice and a NOT-XOR figure drawn
// again takes itself away.

#include <algorithm>
#include <cstdlib>

#include "raster.h"
#include "vector_device.h"

using namespace gdi_detail;

namespace {

using i128 = __int128;

i128 ceil_div(i128 a, i128 b) {  // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

// Walks the line from (x0, y0) toward (x1, y1) over n = max(|dx|, |dy|) pixels. Far end points
// are cheap: the walk starts at the first step inside the clip box and ends after the last,
// computed from the closed form of the minor coordinate, minor(i) = ceil((2*dm*i - dM) / (2*dM)),
// which is what the incremental error term gives at step i.
[[gnu::noinline]] void draw_line(DeviceContext* dc, const Clip& clip, int x0, int y0, int x1,
                                 int y1, COLORREF pen) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const std::int64_t adx = std::llabs(dx);
    const std::int64_t ady = std::llabs(dy);
    const bool x_major = adx >= ady;
    const std::int64_t d_major = x_major ? adx : ady;
    const std::int64_t d_minor = x_major ? ady : adx;
    const std::int64_t n = d_major;
    if (n == 0) return;
    const int s_major = ((x_major ? dx : dy) > 0) ? 1 : -1;
    const int s_minor = ((x_major ? dy : dx) > 0) ? 1 : ((x_major ? dy : dx) < 0 ? -1 : 0);
    const std::int64_t major0 = x_major ? x0 : y0;
    const std::int64_t minor0 = x_major ? y0 : x0;

    std::int64_t first = 0, last = n;  // steps first..last-1 are drawn
    const bool inside = std::min(x0, x1) >= clip.left && std::max(x0, x1) < clip.right &&
                        std::min(y0, y1) >= clip.top && std::max(y0, y1) < clip.bottom;
    if (!inside) {
        const std::int64_t lo_major = x_major ? clip.left : clip.top;
        const std::int64_t hi_major = x_major ? clip.right : clip.bottom;
        const std::int64_t lo_minor = x_major ? clip.top : clip.left;
        const std::int64_t hi_minor = x_major ? clip.bottom : clip.right;
        i128 lo = 0, hi = n;
        if (s_major > 0) {
            lo = std::max<i128>(lo, lo_major - major0);
            hi = std::min<i128>(hi, hi_major - major0);
        } else {
            lo = std::max<i128>(lo, major0 - hi_major + 1);
            hi = std::min<i128>(hi, major0 - lo_major + 1);
        }
        if (d_minor == 0) {
            if (minor0 < lo_minor || minor0 >= hi_minor) return;
        } else {
            i128 k_lo, k_hi;  // minor offsets that lie inside, k_lo..k_hi
            if (s_minor > 0) {
                k_lo = lo_minor - minor0;
                k_hi = hi_minor - 1 - minor0;
            } else {
                k_lo = minor0 - hi_minor + 1;
                k_hi = minor0 - lo_minor;
            }
            if (k_lo < 0) k_lo = 0;
            if (k_hi < k_lo) return;
            // The first step whose minor offset reaches k.
            auto first_step = [&](i128 k) -> i128 {
                if (k <= 0) return 0;
                return ceil_div(i128{2} * d_major * k - d_major + 1, i128{2} * d_minor);
            };
            lo = std::max(lo, first_step(k_lo));
            hi = std::min(hi, first_step(k_hi + 1));
        }
        if (lo >= hi) return;
        first = static_cast<std::int64_t>(lo);
        last = static_cast<std::int64_t>(hi);
    }

    const std::int64_t two_major = 2 * d_major;
    const std::int64_t two_minor = 2 * d_minor;
    std::int64_t k = 0;
    std::int64_t error = two_minor - d_major;
    if (first > 0) {
        const i128 kk = (i128{two_minor} * first + d_major - 1) / two_major;
        k = static_cast<std::int64_t>(kk);
        error = static_cast<std::int64_t>(i128{two_minor} - d_major + i128{two_minor} * first -
                                          i128{two_major} * kk);
    }
    const int px = static_cast<int>(x_major ? major0 + s_major * first : minor0 + s_minor * k);
    const int py = static_cast<int>(x_major ? minor0 + s_minor * k : major0 + s_major * first);

    BitmapObject* s = dc->surface;
    const std::ptrdiff_t width = s->width;
    const std::ptrdiff_t step_major = x_major ? s_major : s_major * width;
    const std::ptrdiff_t step_minor = x_major ? s_minor * width : s_minor;
    COLORREF* bits = s->bits.data();
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(py) * width + px;
    const int rop2 = dc->rop2;
    if (!clip.multi) {
        for (std::int64_t i = first; i < last; ++i) {
            put_pen_pixel(bits + at, rop2, pen);
            if (error > 0) {
                at += step_minor;
                error -= two_major;
            }
            error += two_minor;
            at += step_major;
        }
    } else {
        // Several clip rectangles: each pixel of the box is tested against them.
        int cx = px, cy = py;
        const int sx_major = x_major ? s_major : 0, sy_major = x_major ? 0 : s_major;
        const int sx_minor = x_major ? 0 : s_minor, sy_minor = x_major ? s_minor : 0;
        for (std::int64_t i = first; i < last; ++i) {
            if (clip.in_rects(cx, cy)) put_pen_pixel(bits + at, rop2, pen);
            if (error > 0) {
                at += step_minor;
                cx += sx_minor;
                cy += sy_minor;
                error -= two_major;
            }
            error += two_minor;
            at += step_major;
            cx += sx_major;
            cy += sy_major;
        }
    }

    // The last pixel drawn: inside the box the end point bounds it; otherwise from the closed
    // form at the last step.
    int qx, qy;
    if (inside) {
        qx = x1;
        qy = y1;
    } else {
        const std::int64_t k_last =
            static_cast<std::int64_t>((i128{two_minor} * (last - 1) + d_major - 1) / two_major);
        const std::int64_t major_last = major0 + s_major * (last - 1);
        const std::int64_t minor_last = minor0 + s_minor * k_last;
        qx = static_cast<int>(x_major ? major_last : minor_last);
        qy = static_cast<int>(x_major ? minor_last : major_last);
    }
    touch(dc, std::min(px, qx), std::min(py, qy), std::max(px, qx) + 1, std::max(py, qy) + 1);
}

// Whether (x, y) lies on the context's surface and inside its clip; cheap enough for the
// one-pixel writes of the inner loops.
inline bool pixel_visible(const DeviceContext* hdc, const BitmapObject* s, int x, int y) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(s->width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(s->height))
        return false;
    if (!hdc->clipped) return true;
    Clip c;
    c.rects = hdc->clip.data();
    c.count = hdc->clip.size();
    return c.in_rects(x, y);
}

}  // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    if (!hdc) return kInvalidColor;
    BitmapObject* s = hdc->surface;
    if (!s || !pixel_visible(hdc, s, x, y)) return kInvalidColor;
    color &= kColorMask;
    if (hdc->recorder) hdc->recorder->pixel(x, y, color);
    s->bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->width) + x] = color;
    touch(hdc, x, y, x + 1, y + 1);
    return color;
}

BOOL SetPixelBlock(HDC hdc, int x, int y, int width, int height, const COLORREF* colors,
                   int stride) {
    if (!hdc || !colors || width <= 0 || height <= 0) return FALSE;
    BitmapObject* s = hdc->surface;
    if (!s) return FALSE;
    if (hdc->clipped && hdc->clip.size() > 1) {
        // Several clip rectangles: each pixel is tested against them.
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                SetPixel(hdc, x + c, y + r, colors[static_cast<std::ptrdiff_t>(r) * stride + c]);
        return TRUE;
    }
    std::int64_t l = std::max<std::int64_t>(x, 0), t = std::max<std::int64_t>(y, 0);
    std::int64_t r = std::min<std::int64_t>(std::int64_t{x} + width, s->width);
    std::int64_t b = std::min<std::int64_t>(std::int64_t{y} + height, s->height);
    if (hdc->clipped) {
        if (hdc->clip.empty()) return TRUE;
        const RECT& c = hdc->clip[0];
        l = std::max<std::int64_t>(l, c.left);
        t = std::max<std::int64_t>(t, c.top);
        r = std::min<std::int64_t>(r, c.right);
        b = std::min<std::int64_t>(b, c.bottom);
    }
    if (l >= r || t >= b) return TRUE;
    if (VectorRecorder* recorder = hdc->recorder)
        for (std::int64_t row = t; row < b; ++row)
            for (std::int64_t c = l; c < r; ++c)
                recorder->pixel(static_cast<int>(c), static_cast<int>(row),
                                colors[(row - y) * stride + (c - x)] & kColorMask);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(r - l), pitch = s->width;
    COLORREF* out = s->row(static_cast<int>(t)) + l;
    const COLORREF* in = colors + (t - y) * stride + (l - x);
    if (n == 2) {
        // A column of two-pixel blocks, as the potential map writes them.
        for (std::int64_t row = t; row < b; ++row, out += pitch, in += stride) {
            out[0] = in[0] & kColorMask;
            out[1] = in[1] & kColorMask;
        }
    } else {
        for (std::int64_t row = t; row < b; ++row, out += pitch, in += stride)
            for (std::ptrdiff_t c = 0; c < n; ++c) out[c] = in[c] & kColorMask;
    }
    touch(hdc, static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    if (!hdc || !hdc->surface) return kInvalidColor;
    const BitmapObject* s = hdc->surface;
    if (!pixel_visible(hdc, s, x, y)) return kInvalidColor;
    return s->bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->width) + x];
}

DWORD MoveTo(HDC hdc, int x, int y) {
    if (!hdc) return 0;
    const POINT previous = hdc->current;
    hdc->current = POINT{x, y};
    return static_cast<DWORD>(MAKELPARAM(previous.x, previous.y));
}

namespace {

void draw_to(HDC hdc, BitmapObject* s, POINT from, int x, int y, COLORREF pen);

}  // namespace

BOOL LineTo(HDC hdc, int x, int y) {
    if (!hdc) return FALSE;
    const POINT from = hdc->current;
    hdc->current = POINT{x, y};
    COLORREF pen;
    if (!pen_color(hdc, pen)) return TRUE;
    BitmapObject* s = hdc->surface;
    if (!s) return TRUE;
    if (hdc->recorder) {
        if (hdc->rop2 != R2_COPYPEN || hdc->clipped) {
            const RecordAsImage record(hdc);
            draw_to(hdc, s, from, x, y, pen);
            return TRUE;
        }
        if (from.x != x || from.y != y)
            hdc->recorder->stroke(from, POINT{x, y}, VectorPoint{from.x, from.y},
                                  last_line_pixel(from.x, from.y, x, y), pen);
    }
    draw_to(hdc, s, from, x, y, pen);
    return TRUE;
}

namespace {

void draw_to(HDC hdc, BitmapObject* s, POINT from, int x, int y, COLORREF pen) {
    // Traced curves draw one short step at a time. A step of at most one pixel each way draws
    // only its start, so with a plain box (the surface, or one clip rectangle) it is written
    // at once, without the walk.
    const std::int64_t dx = std::int64_t{x} - from.x, dy = std::int64_t{y} - from.y;
    if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
        if (dx == 0 && dy == 0) return;
        int l = 0, t = 0, r = s->width, b = s->height;
        bool plain = true;
        if (hdc->clipped) {
            if (hdc->clip.size() == 1) {
                const RECT& c = hdc->clip[0];
                l = std::max(l, c.left);
                t = std::max(t, c.top);
                r = std::min(r, c.right);
                b = std::min(b, c.bottom);
            } else {
                plain = false;
            }
        }
        if (plain) {
            if (from.x >= l && from.x < r && from.y >= t && from.y < b) {
                put_pen_pixel(s->row(from.y) + from.x, hdc->rop2, pen);
                touch(hdc, from.x, from.y, from.x + 1, from.y + 1);
            }
            return;
        }
    }
    // A row or a column (the strokes of figures and digits) in a plain box: its pixels from
    // the start up to the end point, cut to the box.
    if ((dx == 0 || dy == 0) && !(hdc->clipped && hdc->clip.size() > 1)) {
        std::int64_t l = 0, t = 0, r = s->width, b = s->height;
        if (hdc->clipped) {
            if (hdc->clip.empty()) return;
            const RECT& c = hdc->clip[0];
            l = std::max<std::int64_t>(l, c.left);
            t = std::max<std::int64_t>(t, c.top);
            r = std::min<std::int64_t>(r, c.right);
            b = std::min<std::int64_t>(b, c.bottom);
        }
        if (s->bits.empty() || l >= r || t >= b) return;
        // The pixels covered, lo .. hi - 1 along the line: the start, not the end.
        const bool row = dy == 0;
        const std::int64_t start = row ? from.x : from.y, end = row ? x : y;
        std::int64_t lo = start < end ? start : end + 1;
        std::int64_t hi = start < end ? end : start + 1;
        const std::int64_t across = row ? from.y : from.x;
        if (across < (row ? t : l) || across >= (row ? b : r)) return;
        lo = std::max(lo, row ? l : t);
        hi = std::min(hi, row ? r : b);
        if (lo >= hi) return;
        const int rop2 = hdc->rop2;
        if (row) {
            COLORREF* p = s->row(static_cast<int>(across));
            for (std::int64_t i = lo; i < hi; ++i) put_pen_pixel(p + i, rop2, pen);
            touch(hdc, static_cast<int>(lo), static_cast<int>(across), static_cast<int>(hi),
                  static_cast<int>(across) + 1);
        } else {
            for (std::int64_t i = lo; i < hi; ++i)
                put_pen_pixel(s->row(static_cast<int>(i)) + across, rop2, pen);
            touch(hdc, static_cast<int>(across), static_cast<int>(lo), static_cast<int>(across) + 1,
                  static_cast<int>(hi));
        }
        return;
    }
    const Clip clip = clip_of(hdc);
    if (clip.empty()) return;
    draw_line(hdc, clip, from.x, from.y, x, y, pen);
}

}  // namespace

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    if (!hdc) return FALSE;
    if (count == 0) return TRUE;
    if (!points) return FALSE;
    COLORREF pen;
    BitmapObject* s = hdc->surface;
    if (!pen_color(hdc, pen) || !s || s->bits.empty() || hdc->clipped || hdc->rop2 != R2_COPYPEN) {
        for (DWORD i = 0; i < count; ++i) LineTo(hdc, points[i].x, points[i].y);
        return TRUE;
    }
    // A step of at most one pixel each way draws only its start, as LineTo's own short path
    // does; the pixels written are bounded as they go and touched once.
    const unsigned width = static_cast<unsigned>(s->width),
                   height = static_cast<unsigned>(s->height);
    COLORREF* bits = s->bits.data();
    int left = s->width, top = s->height, right = 0, bottom = 0;
    POINT from = hdc->current;
    // A recording context gathers each run of short steps at once.
    VectorRecorder* recorder = hdc->recorder;
    DWORD run = 0;
    POINT run_from = from;
    for (DWORD i = 0; i < count; ++i) {
        const POINT to = points[i];
        const std::int64_t dx = std::int64_t{to.x} - from.x, dy = std::int64_t{to.y} - from.y;
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1) {
            if (recorder && i > run) recorder->steps(run_from, points + run, i - run, pen);
            hdc->current = from;
            LineTo(hdc, to.x, to.y);
            from = to;
            run = i + 1;
            run_from = to;
            continue;
        }
        if ((dx != 0 || dy != 0) && static_cast<unsigned>(from.x) < width &&
            static_cast<unsigned>(from.y) < height) {
            bits[static_cast<std::size_t>(from.y) * width + static_cast<unsigned>(from.x)] = pen;
            left = std::min(left, from.x);
            top = std::min(top, from.y);
            right = std::max(right, from.x + 1);
            bottom = std::max(bottom, from.y + 1);
        }
        from = to;
    }
    if (recorder && count > run) recorder->steps(run_from, points + run, count - run, pen);
    hdc->current = from;
    touch(hdc, left, top, right, bottom);
    return TRUE;
}
