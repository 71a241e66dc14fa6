/*
 * Works out where the parts of a scroll bar lie and paints them into a picture. ScrollBarLayout is
 * arithmetic alone, and the drawing takes its measures from it, so a caller testing a press with
 * the same function agrees with what is on the screen. The painter reduces buttons, thumb and
 * arrows to filled rectangles, and these to single clipped pixels. Later parts cover earlier ones,
 * so the trough has to come first.
 */
#include "platform/host/scroll_bar_picture.h"

#include <algorithm>

namespace {

constexpr COLORREF kBarEdge = RGB(188, 188, 188);
constexpr COLORREF kTrough = RGB(230, 230, 230);
constexpr COLORREF kButton = RGB(248, 248, 248);
constexpr COLORREF kArrow = RGB(92, 92, 92);
constexpr COLORREF kArrowDisabled = RGB(170, 170, 170);

// Along and across: a bar's own axes, so that one routine draws both kinds.
struct BarPainter {
    BitmapObject& picture;
    const RECT& place;
    bool horizontal;

    void pixel(int along, int across, COLORREF colour) {
        const int x = horizontal ? place.left + along : place.left + across;
        const int y = horizontal ? place.top + across : place.top + along;
        // This check keeps the write inside the picture's memory, as a bar may lie partly outside
        // it; the next keeps the paint within the bar.
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        if (x < place.left || y < place.top || x >= place.right || y >= place.bottom) return;
        picture.row(y)[x] = colour;
    }
    void fill(int along, int along_end, int across, int across_end, COLORREF colour) {
        for (int a = along; a < along_end; ++a)
            for (int c = across; c < across_end; ++c) pixel(a, c, colour);
    }
    // A raised part along..along_end across the whole thickness t, framed in the edge colour.
    void part(int along, int along_end, int t, COLORREF face) {
        fill(along, along_end, 0, t, kBarEdge);
        fill(along + 1, along_end - 1, 1, t - 1, face);
    }
    // A filled triangle pointing toward the start (toward_start) or the end of the bar.
    void arrow(int centre_along, int t, bool toward_start, COLORREF colour) {
        // The triangle is built of slices 2 * i + 1 wide, the tip first. For t = 16, half is 4:
        // five slices, 1 to 9 pixels wide, from two before the centre to two after it.
        const int half = std::max(1, t / 4);
        for (int i = 0; i <= half; ++i) {
            const int along = centre_along + (toward_start ? i - half / 2 : half / 2 - i);
            fill(along, along + 1, t / 2 - i, t / 2 + i + 1, colour);
        }
    }
};

}  // namespace

ScrollBarParts ScrollBarLayout(const ScrollBarLook& bar) {
    ScrollBarParts parts;
    parts.length =
        bar.horizontal ? bar.place.right - bar.place.left : bar.place.bottom - bar.place.top;
    parts.thickness =
        bar.horizontal ? bar.place.bottom - bar.place.top : bar.place.right - bar.place.left;
    parts.enabled = bar.high > bar.low;
    const int t = parts.thickness;
    const int track = parts.length - 2 * t;
    // Leaving here keeps thumb_length at 0, which means no thumb, and ensures that range is above
    // zero for the divisions below. A bar too short for a track can still be enabled.
    if (!parts.enabled || track <= 0 || t <= 0) return parts;
    const long range = static_cast<long>(bar.high) - bar.low;
    const long page = std::max(1, bar.page_step);
    // With length 232 and thickness 16 the track is 200; a range of 300 and a page of 100 give a
    // thumb of 200 * 100 / 400 = 50.
    parts.thumb_length =
        static_cast<int>(std::clamp(static_cast<long>(track) * page / (range + page),
                                    static_cast<long>(t), static_cast<long>(track)));
    // A position outside the range is drawn at the nearer end. In the same example an offset of
    // 150 puts the thumb at 16 + 150 * 150 / 300 = 91, and the full 300 at 166, where it ends
    // against the end arrow.
    const long offset = std::clamp(static_cast<long>(bar.position) - bar.low, 0L, range);
    parts.thumb_start = t + static_cast<int>((track - parts.thumb_length) * offset / range);
    return parts;
}

void DrawScrollBarPicture(BitmapObject& picture, const ScrollBarLook& bar) {
    BarPainter paint{picture, bar.place, bar.horizontal};
    const ScrollBarParts parts = ScrollBarLayout(bar);
    const int length = parts.length;
    const int t = parts.thickness;
    if (length <= 0 || t <= 0) return;
    paint.fill(0, length, 0, t, kTrough);
    paint.fill(0, length, 0, 1, kBarEdge);  // the line along the view
    const COLORREF arrow = parts.enabled ? kArrow : kArrowDisabled;
    paint.part(0, t, t, kButton);
    paint.arrow(t / 2, t, true, arrow);
    paint.part(length - t, length, t, kButton);
    paint.arrow(length - t + t / 2, t, false, arrow);
    if (parts.thumb_length > 0)
        paint.part(parts.thumb_start, parts.thumb_start + parts.thumb_length, t, kButton);
}
