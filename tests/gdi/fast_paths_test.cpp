// The block and polyline calls against the one-pixel calls they stand for: the same pixels, the
// same current point and the same touched rectangle, on every kind of context.

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "support/canvas.h"

namespace {

// The contexts a drawing may meet: each takes the fast path or the general one.
enum class Kind { Plain, Xor, OneClip, TwoClips, ClippedAway, NullPen };

// Two canvases of one size with the same pen, mode and clip. A test draws on fast with the call
// under test and on general with the simple calls, then ExpectSame compares them.
struct Pair {
    Canvas fast{23, 17}, general{23, 17};
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(10, 200, 30));
    HPEN null_pen = static_cast<HPEN>(GetStockObject(NULL_PEN));

    explicit Pair(Kind kind) {
        for (HDC dc : {fast.dc(), general.dc()}) {
            SelectObject(dc, kind == Kind::NullPen ? null_pen : pen);
            // Under XOR a pixel drawn twice goes back to what it was, so this kind also shows a
            // point drawn once too often, which a plain pen would hide.
            if (kind == Kind::Xor) SetROP2(dc, R2_XORPEN);
            if (kind == Kind::OneClip || kind == Kind::TwoClips)
                IntersectClipRect(dc, 3, 2, 15, 12);
            if (kind == Kind::TwoClips) {
                HRGN region = CreateRectRgn(3, 2, 15, 12);
                // Added straight to the list, so the clip is a region of two rectangles that is
                // not itself a rectangle. They overlap in columns 10 to 14 and rows 9 to 11.
                region->rects.push_back(RECT{10, 9, 21, 16});
                SelectClipRgn(dc, region);
                DeleteObject(region);
            }
            // Left equals right and top equals bottom: an empty clip, through which nothing can be
            // drawn.
            if (kind == Kind::ClippedAway) IntersectClipRect(dc, 5, 5, 5, 5);
        }
    }
    // Both contexts let go of the shared pen before it is deleted, as GDI does not allow deleting
    // a pen that is still selected. The canvases are members, so they are still there while this
    // runs.
    ~Pair() {
        for (HDC dc : {fast.dc(), general.dc()}) SelectObject(dc, null_pen);
        DeleteObject(pen);
    }

    void ExpectSame() const {
        EXPECT_EQ(fast.bitmap()->bits, general.bitmap()->bits);
        const DeviceContext &f = *fast.dc(), &g = *general.dc();
        EXPECT_EQ(std::tie(f.current.x, f.current.y), std::tie(g.current.x, g.current.y));
        EXPECT_EQ(f.any_touched, g.any_touched);
        // The rectangle is compared only after something was touched on both sides; before that
        // its numbers carry no meaning.
        if (f.any_touched && g.any_touched) {
            EXPECT_EQ(std::tie(f.touched.left, f.touched.top, f.touched.right, f.touched.bottom),
                      std::tie(g.touched.left, g.touched.top, g.touched.right, g.touched.bottom));
        }
    }
};

// The two comparison tests loop over this list, so a kind added to the enum is tested there only
// once it is added here too.
constexpr Kind kKinds[] = {Kind::Plain,    Kind::Xor,         Kind::OneClip,
                           Kind::TwoClips, Kind::ClippedAway, Kind::NullPen};

TEST(PolylineTo, DrawsWhatALineToEachPointDraws) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> step(-1, 1), anywhere(-30, 50), percent(0, 99);
    for (Kind kind : kKinds) {
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(kind) << " round " << round);
            Pair pair(kind);
            // A walk of short steps that wanders off the surface and back, with now and then a
            // long jump and a step that stays put.
            std::vector<POINT> points;
            // The remainder keeps its sign, so the walk starts between -22 and 22 across and -16
            // and 16 down, sometimes off the surface.
            POINT at{anywhere(random) % 23, anywhere(random) % 17};
            for (HDC dc : {pair.fast.dc(), pair.general.dc()}) MoveTo(dc, at.x, at.y);
            for (int k = 0; k < 200; ++k) {
                if (percent(random) < 4)
                    at = POINT{anywhere(random), anywhere(random)};
                else
                    at = POINT{at.x + step(random), at.y + step(random)};
                points.push_back(at);
            }
            PolylineTo(pair.fast.dc(), points.data(), static_cast<DWORD>(points.size()));
            // Each LineTo starts at the current point the one before it left, so the lines join up
            // as in the single call.
            for (const POINT& p : points) LineTo(pair.general.dc(), p.x, p.y);
            pair.ExpectSame();
        }
    }
}

// Rows and columns take a path of their own: what they touch is what they change.
TEST(LineTo, RowsAndColumnsTouchThePixelsTheyDraw) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> near(-10, 30), far(-100000, 100000);
    for (Kind kind : {Kind::Plain, Kind::Xor, Kind::OneClip}) {
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(kind) << " round " << round);
            // A new canvas for each round: on one already drawn on, a line over pixels of the same
            // colour would change nothing and be missed below.
            Pair pair(kind);
            HDC dc = pair.fast.dc();
            const std::vector<COLORREF> before = pair.fast.bitmap()->bits;
            const int x0 = near(random), y0 = near(random);
            const int to = round % 4 == 0 ? far(random) : near(random);
            MoveTo(dc, x0, y0);
            if (round % 2)
                LineTo(dc, to, y0);
            else
                LineTo(dc, x0, to);
            const std::vector<COLORREF>& after = pair.fast.bitmap()->bits;
            // Works out the smallest rectangle around the changed pixels, with right and bottom
            // one past the last. Pixels 4 to 9 of row 2 give 4, 2, 10, 3. If nothing changed r
            // stays -1, and the context must then report nothing touched.
            int l = 1 << 30, t = 1 << 30, r = -1, b = -1;
            for (int y = 0; y < 17; ++y)
                for (int x = 0; x < 23; ++x)
                    if (after[y * 23 + x] != before[y * 23 + x]) {
                        l = std::min(l, x), t = std::min(t, y);
                        r = std::max(r, x + 1), b = std::max(b, y + 1);
                    }
            ASSERT_EQ(dc->any_touched, r >= 0);
            if (r >= 0) {
                EXPECT_EQ(std::tie(dc->touched.left, dc->touched.top, dc->touched.right,
                                   dc->touched.bottom),
                          std::tie(l, t, r, b));
            }
        }
    }
}

TEST(PolylineTo, WithNoPointsLeavesTheCurrentPoint) {
    Pair pair(Kind::Plain);
    MoveTo(pair.fast.dc(), 4, 5);
    MoveTo(pair.general.dc(), 4, 5);
    // With a count of 0 the pointer may be null; the call still succeeds and the point stays at 4,
    // 5.
    EXPECT_TRUE(PolylineTo(pair.fast.dc(), nullptr, 0));
    pair.ExpectSame();
}

TEST(SetPixelBlock, WritesWhatSetPixelAtEachPixelWrites) {
    std::mt19937 random(6);
    // Corners from -8 to 25 on a surface of 23 by 17 give blocks that lie inside, cross an edge or
    // miss the surface altogether.
    std::uniform_int_distribution<int> corner(-8, 25), side(1, 12);
    std::uniform_int_distribution<std::uint32_t> colour;
    for (Kind kind : kKinds) {
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(kind) << " round " << round);
            Pair pair(kind);
            const int x = corner(random), y = corner(random), w = side(random), h = side(random);
            // Rows wider than the block, and colours with their top byte set, which is dropped.
            const int stride = w + 3;
            std::vector<COLORREF> colours(static_cast<size_t>(stride) * h);
            for (COLORREF& c : colours) c = colour(random);
            // The stride counts colours, not bytes: with w = 5 it is 8, and row 2 of the block
            // starts at index 16. A call that took w for it would pick wrong colours from the
            // second row on.
            EXPECT_TRUE(SetPixelBlock(pair.fast.dc(), x, y, w, h, colours.data(), stride));
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    SetPixel(pair.general.dc(), x + c, y + r, colours[r * stride + c]);
            pair.ExpectSame();
        }
    }
}

}  // namespace
