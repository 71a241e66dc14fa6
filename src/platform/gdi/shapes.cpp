// Rectangles and ellipses: outlined with the pen and filled with the brush, both through the
// mix, so a NOT-XOR figure drawn twice takes itself away, its inside too. Both cover columns
// left..right-1 and rows top..bottom-1 of their box.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "raster.h"
#include "vector_device.h"

using namespace gdi_detail;

namespace gdi_detail {

void pen_span(DeviceContext* dc, const Clip& clip, std::int64_t x0, std::int64_t x1, std::int64_t y,
              COLORREF pen) {
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max<std::int64_t>(x0, clip.left);
    x1 = std::min<std::int64_t>(x1, clip.right);
    if (x0 >= x1) return;
    BitmapObject* s = dc->surface;
    COLORREF* row = s->row(static_cast<int>(y));
    const int rop2 = dc->rop2;
    if (!clip.multi && rop2 == R2_COPYPEN) {
        std::fill(row + x0, row + x1, pen);
    } else {
        for (std::int64_t x = x0; x < x1; ++x) {
            if (clip.multi && !clip.in_rects(static_cast<int>(x), static_cast<int>(y))) continue;
            put_pen_pixel(row + x, rop2, pen);
        }
    }
    touch(dc, static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1),
          static_cast<int>(y) + 1);
}

void pen_column(DeviceContext* dc, const Clip& clip, std::int64_t x, std::int64_t y0,
                std::int64_t y1, COLORREF pen) {
    if (x < clip.left || x >= clip.right) return;
    y0 = std::max<std::int64_t>(y0, clip.top);
    y1 = std::min<std::int64_t>(y1, clip.bottom);
    if (y0 >= y1) return;
    BitmapObject* s = dc->surface;
    const int rop2 = dc->rop2;
    if (!clip.multi && rop2 == R2_COPYPEN) {
        COLORREF* p = s->row(static_cast<int>(y0)) + x;
        for (std::int64_t y = y0; y < y1; ++y, p += s->width) *p = pen;
    } else {
        for (std::int64_t y = y0; y < y1; ++y) {
            if (clip.multi && !clip.in_rects(static_cast<int>(x), static_cast<int>(y))) continue;
            put_pen_pixel(s->row(static_cast<int>(y)) + x, rop2, pen);
        }
    }
    touch(dc, static_cast<int>(x), static_cast<int>(y0), static_cast<int>(x) + 1,
          static_cast<int>(y1));
}

void fill_box(DeviceContext* dc, const Clip& clip, std::int64_t x0, std::int64_t y0,
              std::int64_t x1, std::int64_t y1, COLORREF color) {
    x0 = std::max<std::int64_t>(x0, clip.left);
    y0 = std::max<std::int64_t>(y0, clip.top);
    x1 = std::min<std::int64_t>(x1, clip.right);
    y1 = std::min<std::int64_t>(y1, clip.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    BitmapObject* s = dc->surface;
    if (!clip.multi) {
        for (std::int64_t y = y0; y < y1; ++y) {
            COLORREF* row = s->row(static_cast<int>(y));
            std::fill(row + x0, row + x1, color);
        }
    } else {
        // Overlapping clip rectangles are harmless here: a fill writes the same colour twice.
        for (std::size_t i = 0; i < clip.count; ++i) {
            const RECT& r = clip.rects[i];
            const std::int64_t l = std::max<std::int64_t>(x0, r.left);
            const std::int64_t t = std::max<std::int64_t>(y0, r.top);
            const std::int64_t rr = std::min<std::int64_t>(x1, r.right);
            const std::int64_t b = std::min<std::int64_t>(y1, r.bottom);
            for (std::int64_t y = t; y < b; ++y) {
                COLORREF* row = s->row(static_cast<int>(y));
                if (l < rr) std::fill(row + l, row + rr, color);
            }
        }
    }
    touch(dc, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
          static_cast<int>(y1));
}

}  // namespace gdi_detail

namespace {

// The brush's part of a figure. With the plain copy mix it is a fill; any other mix combines
// the brush colour with each pixel once, like a pen stroke row by row.
void brush_box(DeviceContext* dc, const Clip& clip, std::int64_t x0, std::int64_t y0,
               std::int64_t x1, std::int64_t y1, COLORREF color) {
    if (dc->rop2 == R2_COPYPEN) {
        fill_box(dc, clip, x0, y0, x1, y1, color);
        return;
    }
    y0 = std::max<std::int64_t>(y0, clip.top);
    y1 = std::min<std::int64_t>(y1, clip.bottom);
    for (std::int64_t y = y0; y < y1; ++y) pen_span(dc, clip, x0, x1, y, color);
}

struct Box {
    std::int64_t left, top, right, bottom;
};

Box normalised_box(int left, int top, int right, int bottom) {
    return Box{std::min<std::int64_t>(left, right), std::min<std::int64_t>(top, bottom),
               std::max<std::int64_t>(left, right), std::max<std::int64_t>(top, bottom)};
}

// The ellipse inscribed in a box, sampled at pixel centres: pixel (c, r) is inside when
// u*u + v*v <= 1, u and v its centre's offsets from the box's centre in half-widths and
// half-heights. Rows are intervals symmetric about the centre.
class EllipseRows {
public:
    explicit EllipseRows(const Box& b)
        : box_(b), center_x_((static_cast<double>(b.left) + static_cast<double>(b.right)) / 2.0),
          center_y_((static_cast<double>(b.top) + static_cast<double>(b.bottom)) / 2.0),
          half_w_(static_cast<double>(b.right - b.left) / 2.0),
          half_h_(static_cast<double>(b.bottom - b.top) / 2.0) {}

    bool inside(std::int64_t c, std::int64_t r) const {
        const double u = (static_cast<double>(c) + 0.5 - center_x_) / half_w_;
        const double v = (static_cast<double>(r) + 0.5 - center_y_) / half_h_;
        return u * u + v * v <= 1;
    }

    // Columns [first, last) of row r that are inside; empty outside the box.
    std::pair<std::int64_t, std::int64_t> row(std::int64_t r) const {
        if (r < box_.top || r >= box_.bottom) return {0, 0};
        const double v = (static_cast<double>(r) + 0.5 - center_y_) / half_h_;
        const double rest = 1 - v * v;
        if (rest < 0) return {0, 0};
        const std::int64_t mid = box_.left + (box_.right - box_.left - 1) / 2;  // left of centre
        // A first guess from the closed form, then settled by the exact test.
        const double guess = std::floor(center_x_ - 0.5 - std::sqrt(rest) * half_w_);
        std::int64_t c = static_cast<std::int64_t>(
            std::clamp(guess, static_cast<double>(box_.left), static_cast<double>(mid)));
        while (c > box_.left && inside(c - 1, r)) --c;
        while (c <= mid && !inside(c, r)) ++c;
        if (c > mid) return {0, 0};
        return {c, box_.left + box_.right - c};
    }

private:
    Box box_;
    double center_x_, center_y_, half_w_, half_h_;
};

}  // namespace

namespace {

// What both filled figures start from: their box, the clip, and the brush if it fills.
struct Figure {
    Box box;
    Clip clip;
    bool fill;
    COLORREF brush;
};

// False when nothing of the figure can be drawn.
bool begin_figure(HDC hdc, int left, int top, int right, int bottom, Figure& f) {
    f.box = normalised_box(left, top, right, bottom);
    if (f.box.right - f.box.left <= 0 || f.box.bottom - f.box.top <= 0) return false;
    f.clip = clip_of(hdc);
    if (f.clip.empty()) return false;
    f.fill = hdc->brush && !hdc->brush->hollow;
    f.brush = f.fill ? hdc->brush->color : 0;
    return true;
}

// A figure on a recording context: kept as itself when it is drawn with the plain copy mix and
// no clip, else as the image of what it changed (returned, to live while the figure is drawn).
std::optional<RecordAsImage> record_figure(HDC hdc, const Figure& f, bool ellipse) {
    if (!hdc->recorder) return std::nullopt;
    if (hdc->rop2 != R2_COPYPEN || hdc->clipped)
        return std::optional<RecordAsImage>(std::in_place, hdc);
    VectorFigure figure;
    figure.ellipse = ellipse;
    figure.box = RECT{static_cast<int>(f.box.left), static_cast<int>(f.box.top),
                      static_cast<int>(f.box.right), static_cast<int>(f.box.bottom)};
    figure.filled = f.fill;
    figure.fill = f.brush;
    figure.outlined = pen_color(hdc, figure.outline);
    hdc->recorder->figure(figure);
    return std::nullopt;
}

}  // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    if (!hdc) return FALSE;
    Figure f;
    if (!begin_figure(hdc, left, top, right, bottom, f)) return TRUE;
    const auto record = record_figure(hdc, f, false);
    const auto& [b, clip, fill, brush] = f;
    COLORREF pen;
    if (!pen_color(hdc, pen)) {
        if (fill) brush_box(hdc, clip, b.left, b.top, b.right, b.bottom, brush);
        return TRUE;
    }
    // Each outline pixel is stroked once, so a NOT-XOR rectangle drawn twice cancels.
    pen_span(hdc, clip, b.left, b.right, b.top, pen);
    if (b.bottom - 1 > b.top) pen_span(hdc, clip, b.left, b.right, b.bottom - 1, pen);
    pen_column(hdc, clip, b.left, b.top + 1, b.bottom - 1, pen);
    if (b.right - 1 > b.left) pen_column(hdc, clip, b.right - 1, b.top + 1, b.bottom - 1, pen);
    if (fill) brush_box(hdc, clip, b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, brush);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    if (!hdc) return FALSE;
    Figure f;
    if (!begin_figure(hdc, left, top, right, bottom, f)) return TRUE;
    const auto record = record_figure(hdc, f, true);
    const auto& [b, clip, fill, brush] = f;
    COLORREF pen = 0;
    const bool outline = pen_color(hdc, pen);
    const EllipseRows rows(b);
    const std::int64_t r0 = std::max<std::int64_t>(b.top, clip.top);
    const std::int64_t r1 = std::min<std::int64_t>(b.bottom, clip.bottom);
    for (std::int64_t r = r0; r < r1; ++r) {
        const auto [a, e] = rows.row(r);
        if (a >= e) continue;
        if (!outline) {
            if (fill) brush_box(hdc, clip, a, r, e, r + 1, brush);
            continue;
        }
        // The outline is every inside pixel with a 4-neighbour outside: the row's two ends and
        // whatever the rows above and below do not also cover.
        const auto [ua, ue] = rows.row(r - 1);
        const auto [da, de] = rows.row(r + 1);
        std::int64_t f0 = a + 1, f1 = e - 1;
        if (ua >= ue || da >= de) {
            f0 = e;
            f1 = e;
        } else {
            f0 = std::max({f0, ua, da});
            f1 = std::min({f1, ue, de});
        }
        if (f0 >= f1) {
            pen_span(hdc, clip, a, e, r, pen);
            continue;
        }
        pen_span(hdc, clip, a, f0, r, pen);
        pen_span(hdc, clip, f1, e, r, pen);
        if (fill) brush_box(hdc, clip, f0, r, f1, r + 1, brush);
    }
    return TRUE;
}
