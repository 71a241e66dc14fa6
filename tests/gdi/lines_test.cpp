#include <random>
#include <tuple>

#include "support/canvas.h"

namespace {

const std::map<COLORREF, char> kBlack{{0, '#'}};

struct OctantCase {
    int dx, dy;
    std::vector<std::string> want;
};

class LineOctants : public ::testing::TestWithParam<OctantCase> {};

// Every octant from the middle of a 9 x 9 canvas: the start is drawn, the end point (two
// pixels beyond the last '#' along the line) is not.
TEST_P(LineOctants, LeavesOutTheEndPoint) {
    const OctantCase& c = GetParam();
    Canvas canvas(9, 9);
    MoveTo(canvas.dc(), 4, 4);
    LineTo(canvas.dc(), 4 + c.dx, 4 + c.dy);
    ExpectMap(canvas.map(kBlack), c.want);
    EXPECT_EQ(canvas.at(4 + c.dx, 4 + c.dy), kSentinel);
}

INSTANTIATE_TEST_SUITE_P(
    AllEight, LineOctants,
    ::testing::Values(OctantCase{4,
                                 2,
                                 {".........", ".........", ".........", ".........", "....##...",
                                  "......##.", ".........", ".........", "........."}},
                      OctantCase{2,
                                 4,
                                 {".........", ".........", ".........", ".........", "....#....",
                                  "....#....", ".....#...", ".....#...", "........."}},
                      OctantCase{-2,
                                 4,
                                 {".........", ".........", ".........", ".........", "....#....",
                                  "....#....", "...#.....", "...#.....", "........."}},
                      OctantCase{-4,
                                 2,
                                 {".........", ".........", ".........", ".........", "...##....",
                                  ".##......", ".........", ".........", "........."}},
                      OctantCase{-4,
                                 -2,
                                 {".........", ".........", ".........", ".##......", "...##....",
                                  ".........", ".........", ".........", "........."}},
                      OctantCase{-2,
                                 -4,
                                 {".........", "...#.....", "...#.....", "....#....", "....#....",
                                  ".........", ".........", ".........", "........."}},
                      OctantCase{2,
                                 -4,
                                 {".........", ".....#...", ".....#...", "....#....", "....#....",
                                  ".........", ".........", ".........", "........."}},
                      OctantCase{4,
                                 -2,
                                 {".........", ".........", ".........", "......##.", "....##...",
                                  ".........", ".........", ".........", "........."}},
                      OctantCase{4,
                                 0,
                                 {".........", ".........", ".........", ".........", "....####.",
                                  ".........", ".........", ".........", "........."}},
                      OctantCase{0,
                                 -4,
                                 {".........", "....#....", "....#....", "....#....", "....#....",
                                  ".........", ".........", ".........", "........."}},
                      OctantCase{-3,
                                 -3,
                                 {".........", ".........", "..#......", "...#.....", "....#....",
                                  ".........", ".........", ".........", "........."}}));

TEST(LineTo, ToTheCurrentPointDrawsNothingAndMovesOn) {
    Canvas canvas(5, 3);
    HDC dc = canvas.dc();
    MoveTo(dc, 2, 1);
    EXPECT_TRUE(LineTo(dc, 2, 1));
    ExpectMap(canvas.map(kBlack), {".....", ".....", "....."});
    // The current point is the end of the last line: a polyline draws each vertex once.
    LineTo(dc, 4, 1);
    LineTo(dc, 4, 3);
    EXPECT_EQ(MoveTo(dc, 0, 0), DWORD{4} | (DWORD{3} << 16));
    ExpectMap(canvas.map(kBlack), {".....", "..###", "....#"});
}

TEST(LineTo, NullPenDrawsNothingButMoves) {
    Canvas canvas(5, 1);
    SelectObject(canvas.dc(), static_cast<HPEN>(GetStockObject(NULL_PEN)));
    MoveTo(canvas.dc(), 0, 0);
    LineTo(canvas.dc(), 5, 0);
    ExpectMap(canvas.map(kBlack), {"....."});
    EXPECT_EQ(canvas.dc()->current.x, 5);
}

// The plain walk over every step, with a clip test per pixel, for any line.
void ReferenceLine(BitmapObject& b, const std::vector<RECT>& clip, std::int64_t x0, std::int64_t y0,
                   std::int64_t x1, std::int64_t y1, COLORREF color) {
    std::int64_t dx = x1 - x0, dy = y1 - y0;
    std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const bool xm = ax >= ay;
    const std::int64_t dM = xm ? ax : ay, dm = xm ? ay : ax;
    std::int64_t x = x0, y = y0, d = 2 * dm - dM;
    for (std::int64_t i = 0; i < dM; ++i) {
        bool in = false;
        for (const RECT& r : clip)
            in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
        if (in && x >= 0 && x < b.width && y >= 0 && y < b.height)
            b.row(static_cast<int>(y))[x] = color;
        if (d > 0) {
            if (xm)
                y += sy;
            else
                x += sx;
            d -= 2 * dM;
        }
        d += 2 * dm;
        if (xm)
            x += sx;
        else
            y += sy;
    }
}

// Draws the line with the context's pen and compares every pixel with the full walk.
testing::AssertionResult SameAsFullWalk(Canvas& canvas, const std::vector<RECT>& clip, int x0,
                                        int y0, int x1, int y1, COLORREF color) {
    BitmapObject want;
    want.width = canvas.bitmap()->width;
    want.height = canvas.bitmap()->height;
    want.bits = canvas.bitmap()->bits;
    MoveTo(canvas.dc(), x0, y0);
    LineTo(canvas.dc(), x1, y1);
    ReferenceLine(want, clip, x0, y0, x1, y1, color);
    if (canvas.bitmap()->bits == want.bits) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
}

// Lines that start and end far outside, skipped ahead to the box, give the pixels of the whole
// walk; so do short steps, with no clip, a clip rectangle or a region of two rectangles.
TEST(LineTo, FarEndPointsAndShortStepsMatchTheFullWalk) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> near(-20, 70);
    std::uniform_int_distribution<int> far(-100000, 100000);
    std::uniform_int_distribution<int> step(-1, 1);
    for (int trial = 0; trial < 900; ++trial) {
        const int clip_kind = trial % 3;
        Canvas canvas(48, 40);
        std::vector<RECT> clip{RECT{0, 0, 48, 40}};
        if (clip_kind == 1) {
            clip = {RECT{7, 5, 31, 33}};
            IntersectClipRect(canvas.dc(), 7, 5, 31, 33);
        } else if (clip_kind == 2) {
            clip = {RECT{2, 3, 20, 30}, RECT{15, 10, 60, 25}};
            HRGN region = CreateRectRgn(2, 3, 20, 30);
            region->rects.push_back(clip[1]);
            SelectClipRgn(canvas.dc(), region);
            DeleteObject(region);
        }
        auto pick = [&](int k) { return k % 3 == 0 ? far(rng) : near(rng); };
        const int x0 = pick(trial / 3), y0 = pick(trial / 3 + 1);
        const bool short_step = trial % 5 == 0;
        // Rows and columns, which take a path of their own, a fifth of the time each.
        const bool row = trial % 5 == 1, column = trial % 5 == 2;
        const int x1 = short_step ? x0 + step(rng) : column ? x0 : pick(trial / 3 + 2);
        const int y1 = short_step ? y0 + step(rng) : row ? y0 : pick(trial / 7);
        const COLORREF color = static_cast<COLORREF>(rng()) & 0xFFFFFF;
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HPEN old = SelectObject(canvas.dc(), pen);
        ASSERT_TRUE(SameAsFullWalk(canvas, clip, x0, y0, x1, y1, color)) << "clip " << clip_kind;
        SelectObject(canvas.dc(), old);
        DeleteObject(pen);
    }
}

// Lines of exact small slopes from far away meet the box edges at ties of the error term,
// where skipping ahead is easiest to get wrong by one step.
TEST(LineTo, ExactSlopesFromFarAwayMatchTheFullWalk) {
    const int slopes[][2] = {{2, 1}, {1, 2}, {3, 1}, {3, 2}, {1, 1}, {4, 3}, {5, 2}};
    for (const auto& slope : slopes) {
        for (int signs = 0; signs < 4; ++signs) {
            for (int offset = -30; offset <= 30; offset += 3) {
                for (bool clipped : {false, true}) {
                    const int sx = signs & 1 ? -1 : 1, sy = signs & 2 ? -1 : 1;
                    const int n = 997;
                    const int x0 = 24 - sx * slope[0] * n, y0 = 20 - sy * slope[1] * n + offset;
                    const int x1 = 24 + sx * slope[0] * n, y1 = 20 + sy * slope[1] * n + offset;
                    Canvas canvas(48, 40);
                    std::vector<RECT> clip{RECT{0, 0, 48, 40}};
                    if (clipped) {
                        clip = {RECT{7, 5, 31, 33}};
                        IntersectClipRect(canvas.dc(), 7, 5, 31, 33);
                    }
                    ASSERT_TRUE(SameAsFullWalk(canvas, clip, x0, y0, x1, y1, 0));
                }
            }
        }
    }
}

TEST(LineTo, EndPointsAtTheEndsOfTheIntegerRange) {
    Canvas canvas(8, 4);
    HDC dc = canvas.dc();
    MoveTo(dc, -2000000000, 1);
    LineTo(dc, 2000000000, 1);
    // A main diagonal from far above-left to far below-right passes every (i, i).
    MoveTo(dc, -2000000000, -2000000000);
    LineTo(dc, 2000000000, 2000000000);
    ExpectMap(canvas.map(kBlack), {"#.......", "########", "..#.....", "...#...."});

    // A steep line whose half-way point lies exactly between columns 5 and 6: up to that
    // row the walk stays in column 5 (the error term must be strictly positive to step).
    Canvas steep(8, 3);
    MoveTo(steep.dc(), 5, -2000000000);
    LineTo(steep.dc(), 6, 2000000000);
    ExpectMap(steep.map(kBlack), {".....#..", "......#.", "......#."});
}

}  // namespace
