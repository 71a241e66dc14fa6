#pragma once
// The recording device: a second device behind a context that keeps what the primitives draw
// there as figures (see vector_picture.h) beside the pixels the rasteriser writes. Private to
// the drawing layer; the primitives call it before they draw, with what they are about to draw,
// so that whenever it looks at the surface the surface holds exactly what it has recorded.
//
// Pixels written one by one are gathered into groups, each a set of pixels no later pixel of
// the group changes; a group turns into figures when something else is drawn or one of its
// pixels is set to another colour: a block it nearly covers becomes an image of that block,
// runs of pixels that follow one another become polylines, pixels evenly spaced along a row or
// a column become dotted lines, and the rest stay single pixels. Strokes that go on from where
// the last one ended, in the same colour, make one polyline. Whatever cannot be kept as a
// figure (another mix, a clip, a block copy) is kept as an image of the pixels it changed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi.h"
#include "vector_picture.h"

class VectorRecorder {
public:
    // Starts with the surface's pixels as they are now, as one image.
    explicit VectorRecorder(const BitmapObject* surface) { restart(surface); }
    void restart(const BitmapObject* surface);

    // A pixel of the surface about to be set.
    void pixel(int x, int y, COLORREF color);
    // A stroke from `from` to `to` about to be drawn with the plain copy mix, whose first and
    // last drawn pixels are given (they may lie outside the surface).
    void stroke(POINT from, POINT to, VectorPoint first, VectorPoint last, COLORREF color);
    // The one-pixel steps of a polyline from `from` through points[0] .. points[count - 1],
    // each drawing only its start: the same as stroke(a, b, a, a, color) for every step a to b
    // that moves, gathered at once.
    void steps(POINT from, const POINT* points, std::size_t count, COLORREF color);
    void figure(const VectorFigure& figure);
    void text(VectorText text);
    // Ends what is gathered, before a primitive that is kept as an image.
    void flush();
    // The surface's pixels inside box as they are now, kept as an image.
    void image(RECT box);

    // What is recorded so far, as a picture of the surface's size.
    VectorPicture picture();

private:
    void close_stroke();
    void finish_group();
    void push(VectorItem item, bool covers_surface, std::size_t weight);
    VectorImage image_of(int left, int top, int right, int bottom) const;
    void append_point(std::vector<VectorPoint>& points, VectorPoint p);

    const BitmapObject* surface_ = nullptr;
    std::vector<VectorItem> items_;
    std::size_t weight_ = 0;  // points and pixels held, to keep the record bounded

    bool stroke_open_ = false;
    COLORREF stroke_color_ = 0;
    POINT stroke_end_{};
    std::vector<VectorPoint> stroke_points_;

    struct Pending {
        int x, y;
        COLORREF color;
    };
    std::vector<Pending> pending_;
    // Per surface pixel: the group that set it last and the colour it set.
    std::vector<std::uint32_t> group_of_;
    std::vector<COLORREF> color_of_;
    std::uint32_t group_ = 1;
};

namespace gdi_detail {

// Around a primitive that the recording device of a context keeps as an image: what is
// gathered ends before it draws, and afterwards the pixels it changed are kept as they are.
class RecordAsImage {
public:
    explicit RecordAsImage(DeviceContext* dc);
    ~RecordAsImage();
    RecordAsImage(const RecordAsImage&) = delete;
    RecordAsImage& operator=(const RecordAsImage&) = delete;

private:
    DeviceContext* dc_;
    bool had_touched_ = false;
    RECT touched_{};
};

// The pixel a line from (x0, y0) to (x1, y1) draws last (the end point left out), or the start
// when the line draws only its start.
VectorPoint last_line_pixel(int x0, int y0, int x1, int y1);

}  // namespace gdi_detail
