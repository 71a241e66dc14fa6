#include "vector_device.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <utility>

#include "raster.h"

using namespace gdi_detail;

namespace {

// A group of single pixels covering at least half of a block this large is kept as an image
// of the block: a shading painted pixel by pixel is one picture, not a million squares.
constexpr std::int64_t kImageArea = 1024;
// Pixels that follow one another for this long make a polyline; shorter runs are left to the
// dotted lines and the single pixels.
constexpr std::size_t kChainLength = 8;
// Evenly spaced pixels make a dotted line when at least this many are at most this far apart.
constexpr std::size_t kDotCount = 3;
constexpr int kDotStep = 16;
// Past this many points and pixels held, what is recorded becomes one image of the surface, so
// that a long session without clearing keeps a bounded record.
constexpr std::size_t kMaxWeight = std::size_t{1} << 22;

bool adjacent(int x0, int y0, int x1, int y1) {
    return std::abs(x1 - x0) <= 1 && std::abs(y1 - y0) <= 1 && (x0 != x1 || y0 != y1);
}

}  // namespace

void VectorRecorder::restart(const BitmapObject* surface) {
    surface_ = surface;
    items_.clear();
    weight_ = 0;
    stroke_open_ = false;
    stroke_points_.clear();
    pending_.clear();
    group_ = 1;
    group_of_.clear();
    color_of_.clear();
    if (!surface_ || surface_->bits.empty()) return;
    const std::size_t n = surface_->bits.size();
    group_of_.assign(n, 0);
    color_of_.assign(n, 0);
    push(image_of(0, 0, surface_->width, surface_->height), true, static_cast<std::size_t>(n));
}

VectorImage VectorRecorder::image_of(int left, int top, int right, int bottom) const {
    VectorImage image;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface_->width);
    bottom = std::min(bottom, surface_->height);
    if (left >= right || top >= bottom) return image;
    image.left = left;
    image.top = top;
    image.width = right - left;
    image.height = bottom - top;
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = top; y < bottom; ++y) {
        const COLORREF* row = surface_->row(y);
        image.pixels.insert(image.pixels.end(), row + left, row + right);
    }
    return image;
}

void VectorRecorder::push(VectorItem item, bool covers_surface, std::size_t weight) {
    // Whatever lies wholly under an opaque figure of the surface's size cannot be seen.
    if (covers_surface) {
        items_.clear();
        weight_ = 0;
    } else if (weight_ > kMaxWeight && surface_) {
        // Whenever something is pushed, everything pushed before it is on the surface already:
        // the surface can stand for all of it.
        items_.clear();
        items_.push_back(image_of(0, 0, surface_->width, surface_->height));
        weight_ = surface_->bits.size();
    }
    items_.push_back(std::move(item));
    weight_ += weight;
}

void VectorRecorder::append_point(std::vector<VectorPoint>& points, VectorPoint p) {
    if (!points.empty() && points.back() == p) return;
    // A point straight on from the last two replaces the middle one: the stroke still passes
    // through its centre.
    if (points.size() >= 2) {
        const VectorPoint a = points[points.size() - 2], b = points.back();
        const std::int64_t ux = b.x - a.x, uy = b.y - a.y, vx = p.x - b.x, vy = p.y - b.y;
        if (ux * vy == uy * vx && ux * vx + uy * vy > 0) {
            points.back() = p;
            return;
        }
    }
    points.push_back(p);
}

void VectorRecorder::close_stroke() {
    if (!stroke_open_) return;
    stroke_open_ = false;
    if (stroke_points_.empty()) return;
    VectorPolyline line{stroke_color_, std::move(stroke_points_)};
    stroke_points_.clear();
    const std::size_t weight = line.points.size();
    push(std::move(line), false, weight);
}

void VectorRecorder::flush() {
    close_stroke();
    finish_group();
}

void VectorRecorder::stroke(POINT from, POINT to, VectorPoint first, VectorPoint last,
                            COLORREF color) {
    finish_group();
    if (!(stroke_open_ && stroke_color_ == color && stroke_end_.x == from.x &&
          stroke_end_.y == from.y)) {
        close_stroke();
        stroke_open_ = true;
        stroke_color_ = color;
    }
    append_point(stroke_points_, first);
    append_point(stroke_points_, last);
    stroke_end_ = to;
}

void VectorRecorder::steps(POINT from, const POINT* points, std::size_t count, COLORREF color) {
    bool open = false;
    for (std::size_t k = 0; k < count; ++k) {
        const POINT to = points[k];
        if (to.x == from.x && to.y == from.y) continue;
        const VectorPoint start{from.x, from.y};
        if (!open) {
            stroke(from, to, start, start, color);
            open = true;
        } else {
            // It goes on from the step before, in the same colour, with nothing in between.
            append_point(stroke_points_, start);
        }
        from = to;
    }
    if (open) stroke_end_ = from;
}

void VectorRecorder::figure(const VectorFigure& figure) {
    flush();
    const RECT& b = figure.box;
    const bool covers = surface_ && !figure.ellipse && figure.filled && b.left <= 0 && b.top <= 0 &&
                        b.right >= surface_->width && b.bottom >= surface_->height;
    push(figure, covers, 1);
}

void VectorRecorder::text(VectorText text) {
    flush();
    const std::size_t weight = text.outline.size();
    push(std::move(text), false, weight);
}

void VectorRecorder::image(RECT box) {
    flush();
    if (!surface_) return;
    VectorImage patch = image_of(box.left, box.top, box.right, box.bottom);
    if (patch.pixels.empty()) return;
    const bool covers = patch.width == surface_->width && patch.height == surface_->height;
    const std::size_t weight = patch.pixels.size();
    push(std::move(patch), covers, weight);
}

void VectorRecorder::pixel(int x, int y, COLORREF color) {
    close_stroke();
    if (!surface_ || x < 0 || y < 0 || x >= surface_->width || y >= surface_->height) return;
    const std::size_t at = static_cast<std::size_t>(y) * surface_->width + x;
    if (group_of_[at] == group_) {
        if (color_of_[at] == color) return;
        finish_group();  // the group's pixels stay as they were set: this one goes over them
    }
    group_of_[at] = group_;
    color_of_[at] = color;
    pending_.push_back(Pending{x, y, color});
}

void VectorRecorder::finish_group() {
    if (pending_.empty()) return;
    std::vector<Pending> group = std::move(pending_);
    pending_.clear();
    if (++group_ == 0) {  // after four billion groups the marks start again
        std::fill(group_of_.begin(), group_of_.end(), 0);
        group_ = 1;
    }

    int left = group[0].x, top = group[0].y, right = left + 1, bottom = top + 1;
    for (const Pending& p : group) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + 1);
        bottom = std::max(bottom, p.y + 1);
    }
    const std::int64_t area = std::int64_t{right - left} * (bottom - top);
    if (area >= kImageArea && static_cast<std::int64_t>(group.size()) * 2 >= area) {
        // The surface holds the group as it ends, over whatever was under its gaps.
        const bool covers =
            left == 0 && top == 0 && right == surface_->width && bottom == surface_->height;
        push(image_of(left, top, right, bottom), covers, static_cast<std::size_t>(area));
        return;
    }

    // Runs of pixels set one after another, each beside the one before, in one colour.
    std::vector<char> in_line(group.size(), 0);
    for (std::size_t i = 0; i < group.size();) {
        std::size_t j = i;
        while (j + 1 < group.size() && group[j + 1].color == group[i].color &&
               adjacent(group[j].x, group[j].y, group[j + 1].x, group[j + 1].y))
            ++j;
        if (j - i + 1 >= kChainLength) {
            VectorPolyline line{group[i].color, {}};
            for (std::size_t k = i; k <= j; ++k) {
                append_point(line.points, VectorPoint{group[k].x, group[k].y});
                in_line[k] = 1;
            }
            const std::size_t weight = line.points.size();
            push(std::move(line), false, weight);
        }
        i = j + 1;
    }

    // The rest, colour by colour: dotted lines along columns, then along rows for what the
    // columns left, then single pixels.
    std::map<COLORREF, std::vector<VectorPoint>> rest;
    for (std::size_t i = 0; i < group.size(); ++i)
        if (!in_line[i]) rest[group[i].color].push_back(VectorPoint{group[i].x, group[i].y});
    for (auto& entry : rest) {
        const COLORREF color = entry.first;
        std::vector<VectorPoint>& points = entry.second;
        std::vector<char> dotted(points.size(), 0);
        std::vector<std::size_t> order(points.size());
        for (const bool vertical : {true, false}) {
            std::iota(order.begin(), order.end(), std::size_t{0});
            auto line_of = [&](std::size_t i) { return vertical ? points[i].x : points[i].y; };
            auto along = [&](std::size_t i) { return vertical ? points[i].y : points[i].x; };
            std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return std::pair(line_of(a), along(a)) < std::pair(line_of(b), along(b));
            });
            for (std::size_t i = 0; i < order.size();) {
                std::size_t j = i;
                int step = 0;
                if (i + 1 < order.size() && line_of(order[i + 1]) == line_of(order[i])) {
                    step = along(order[i + 1]) - along(order[i]);
                    if (step >= 1 && step <= kDotStep) {
                        j = i + 1;
                        while (j + 1 < order.size() && line_of(order[j + 1]) == line_of(order[i]) &&
                               along(order[j + 1]) - along(order[j]) == step)
                            ++j;
                    }
                }
                if (j - i + 1 < kDotCount) {
                    ++i;
                    continue;
                }
                bool adds = vertical;
                for (std::size_t k = i; k <= j && !adds; ++k) adds = !dotted[order[k]];
                if (adds) {
                    for (std::size_t k = i; k <= j; ++k) dotted[order[k]] = 1;
                    push(VectorDots{color, points[order[i]], vertical, step,
                                    static_cast<int>(j - i + 1)},
                         false, 1);
                }
                i = j + 1;
            }
        }
        VectorPixels single{color, {}};
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!dotted[i]) single.points.push_back(points[i]);
        if (!single.points.empty()) {
            const std::size_t weight = single.points.size();
            push(std::move(single), false, weight);
        }
    }
}

VectorPicture VectorRecorder::picture() {
    flush();
    VectorPicture picture;
    if (surface_) {
        picture.width = surface_->width;
        picture.height = surface_->height;
    }
    picture.items = items_;
    return picture;
}

namespace gdi_detail {

RecordAsImage::RecordAsImage(DeviceContext* dc) : dc_(dc->recorder ? dc : nullptr) {
    if (!dc_) return;
    dc_->recorder->flush();
    had_touched_ = dc_->any_touched;
    touched_ = dc_->touched;
    dc_->any_touched = false;
}

RecordAsImage::~RecordAsImage() {
    if (!dc_) return;
    if (dc_->any_touched && dc_->recorder) dc_->recorder->image(dc_->touched);
    if (had_touched_) touch(dc_, touched_.left, touched_.top, touched_.right, touched_.bottom);
}

VectorPoint last_line_pixel(int x0, int y0, int x1, int y1) {
    const std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
    const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const bool x_major = adx >= ady;
    const std::int64_t d_major = x_major ? adx : ady, d_minor = x_major ? ady : adx;
    if (d_major <= 1) return VectorPoint{x0, y0};
    const std::int64_t i = d_major - 1;
    // The minor offset at step i, as the walk's error term gives it.
    const std::int64_t k = (2 * d_minor * i + d_major - 1) / (2 * d_major);
    const int s_major = (x_major ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minor_d = x_major ? dy : dx;
    const int s_minor = minor_d > 0 ? 1 : (minor_d < 0 ? -1 : 0);
    if (x_major)
        return VectorPoint{static_cast<int>(x0 + s_major * i), static_cast<int>(y0 + s_minor * k)};
    return VectorPoint{static_cast<int>(x0 + s_minor * k), static_cast<int>(y0 + s_major * i)};
}

}  // namespace gdi_detail

BOOL GdiStartRecording(HDC hdc) {
    if (!hdc) return FALSE;
    if (hdc->recorder) {
        hdc->recorder->restart(hdc->surface);
        return TRUE;
    }
    try {
        hdc->recorder = new VectorRecorder(hdc->surface);
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

void GdiStopRecording(HDC hdc) {
    if (!hdc) return;
    delete hdc->recorder;
    hdc->recorder = nullptr;
}

BOOL GdiRecordedPicture(HDC hdc, VectorPicture* picture) {
    if (!hdc || !hdc->recorder || !picture) return FALSE;
    *picture = hdc->recorder->picture();
    return TRUE;
}
