// The recording device: what a context keeps as figures while its pixels are drawn.

#include <random>
#include <variant>
#include <vector>

#include "support/canvas.h"

namespace {

VectorPicture Recorded(HDC dc) {
    VectorPicture picture;
    EXPECT_TRUE(GdiRecordedPicture(dc, &picture));
    return picture;
}

template <typename T>
std::vector<T> ItemsOf(const VectorPicture& picture) {
    std::vector<T> found;
    for (const VectorItem& item : picture.items)
        if (const T* t = std::get_if<T>(&item)) found.push_back(*t);
    return found;
}

// A filled rectangle over the whole surface hides everything before it, the first image too.
void Clear(HDC dc, int size) { Rectangle(dc, 0, 0, size, size); }

TEST(VectorDevice, StartsAsAnImageOfTheSurfaceAndAClearHidesIt) {
    Canvas canvas(8, 8);
    ASSERT_TRUE(GdiStartRecording(canvas.dc()));
    const VectorPicture start = Recorded(canvas.dc());
    ASSERT_EQ(start.items.size(), 1u);
    const auto& image = std::get<VectorImage>(start.items[0]);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.pixels[0], kSentinel);

    Clear(canvas.dc(), 8);
    const VectorPicture cleared = Recorded(canvas.dc());
    ASSERT_EQ(cleared.items.size(), 1u);
    const auto& box = std::get<VectorFigure>(cleared.items[0]);
    EXPECT_FALSE(box.ellipse);
    EXPECT_TRUE(box.filled && box.outlined);
    EXPECT_EQ(box.fill, RGB(255, 255, 255));
    EXPECT_EQ(box.outline, RGB(0, 0, 0));
    GdiStopRecording(canvas.dc());
    EXPECT_FALSE(GdiRecordedPicture(canvas.dc(), &const_cast<VectorPicture&>(cleared)));
}

// One-pixel steps that go on from each other are one stroke; points straight on are merged,
// and a stroke of another colour or from elsewhere starts a new one.
TEST(VectorDevice, StepsFromEachOtherMakeOnePolyline) {
    Canvas canvas(20, 20);
    HDC dc = canvas.dc();
    GdiStartRecording(dc);
    Clear(dc, 20);
    const POINT path[] = {{2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 4}, {6, 5}, {6, 6}};
    for (std::size_t i = 0; i + 1 < std::size(path); ++i) {
        MoveTo(dc, path[i].x, path[i].y);
        LineTo(dc, path[i + 1].x, path[i + 1].y);
    }
    LineTo(dc, 6, 6);  // to the current point: nothing
    MoveTo(dc, 10, 10);
    LineTo(dc, 15, 12);  // elsewhere: its first pixel and the last one it draws
    const auto lines = ItemsOf<VectorPolyline>(Recorded(dc));
    ASSERT_EQ(lines.size(), 2u);
    // The end point is left out: the last pixel drawn is (6, 5).
    EXPECT_EQ(lines[0].points, (std::vector<VectorPoint>{{2, 2}, {4, 2}, {6, 4}, {6, 5}}));
    EXPECT_EQ(lines[1].points, (std::vector<VectorPoint>{{10, 10}, {14, 12}}));
    GdiStopRecording(dc);
}

// A polyline's steps gathered at once are recorded as the same strokes as a line to each point,
// also across long steps, steps that stay put and steps off the surface.
TEST(VectorDevice, APolylineRecordsWhatItsLinesRecord) {
    std::mt19937 random(8);
    std::uniform_int_distribution<int> step(-1, 1), anywhere(-5, 25), percent(0, 99);
    for (int round = 0; round < 30; ++round) {
        Canvas fast(20, 20), general(20, 20);
        std::vector<POINT> points;
        POINT at{anywhere(random), anywhere(random)};
        for (int k = 0; k < 120; ++k) {
            at = percent(random) < 5 ? POINT{anywhere(random), anywhere(random)}
                                     : POINT{at.x + step(random), at.y + step(random)};
            points.push_back(at);
        }
        for (HDC dc : {fast.dc(), general.dc()}) {
            GdiStartRecording(dc);
            Clear(dc, 20);
            MoveTo(dc, 10, 10);
        }
        PolylineTo(fast.dc(), points.data(), static_cast<DWORD>(points.size()));
        for (const POINT& p : points) LineTo(general.dc(), p.x, p.y);
        const VectorPicture have = Recorded(fast.dc()), want = Recorded(general.dc());
        ASSERT_EQ(have.items.size(), want.items.size()) << "round " << round;
        for (size_t i = 0; i < have.items.size(); ++i)
            ASSERT_EQ(have.items[i].index(), want.items[i].index());
        const auto have_lines = ItemsOf<VectorPolyline>(have),
                   want_lines = ItemsOf<VectorPolyline>(want);
        for (size_t i = 0; i < have_lines.size(); ++i) {
            EXPECT_EQ(have_lines[i].color, want_lines[i].color);
            EXPECT_EQ(have_lines[i].points, want_lines[i].points)
                << "round " << round << " line " << i;
        }
        for (HDC dc : {fast.dc(), general.dc()}) GdiStopRecording(dc);
    }
}

// The last pixel of a line, as the recorder puts it, is the last pixel the walk draws: each
// line is drawn alone and its pixels compared with the recorded end.
TEST(VectorDevice, ALinesLastPixelIsTheOneDrawn) {
    const POINT ends[] = {{9, 3}, {3, 9}, {-7, 2}, {-2, -9}, {8, -8}, {1, 0}, {0, -6}, {5, 1}};
    for (const POINT& d : ends) {
        Canvas canvas(30, 30);
        HDC dc = canvas.dc();
        GdiStartRecording(dc);
        Clear(dc, 30);
        const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
        const HPEN old = SelectObject(dc, pen);
        MoveTo(dc, 15, 15);
        LineTo(dc, 15 + d.x, 15 + d.y);
        const auto lines = ItemsOf<VectorPolyline>(Recorded(dc));
        ASSERT_EQ(lines.size(), 1u);
        const VectorPoint last = lines[0].points.back();
        EXPECT_EQ(canvas.at(last.x, last.y), RGB(0, 128, 0)) << d.x << "," << d.y;
        // Its neighbour one step further along is not drawn.
        const int sx = (d.x > 0) - (d.x < 0), sy = (d.y > 0) - (d.y < 0);
        const bool x_major = std::abs(d.x) >= std::abs(d.y);
        const int nx = last.x + (x_major ? sx : 0), ny = last.y + (x_major ? 0 : sy);
        EXPECT_NE(canvas.at(nx, ny), RGB(0, 128, 0)) << d.x << "," << d.y;
        SelectObject(dc, old);
        DeleteObject(pen);
        GdiStopRecording(dc);
    }
}

// Pixels set one by one: a walk from pixel to pixel is a polyline, evenly spaced dots along a
// column or a row are dotted lines, and a pixel set again in another colour starts a group of
// its own over the first, so that the order of drawing stays.
TEST(VectorDevice, PixelsBecomeLinesDotsAndSinglePixels) {
    Canvas canvas(40, 40);
    HDC dc = canvas.dc();
    GdiStartRecording(dc);
    Clear(dc, 40);
    for (int i = 0; i < 12; ++i) SetPixel(dc, 5 + i, 30 - i / 2, RGB(0, 0, 255));  // a walk
    for (int t = 0; t < 40; t += 5) {
        SetPixel(dc, 20, t, RGB(192, 192, 192));  // a dotted column and row, crossing
        SetPixel(dc, t, 20, RGB(192, 192, 192));
    }
    SetPixel(dc, 33, 3, RGB(9, 9, 9));                                     // alone
    for (int i = 0; i < 40; ++i) SetPixel(dc, i, 20, RGB(128, 128, 128));  // over the row
    const VectorPicture picture = Recorded(dc);

    const auto lines = ItemsOf<VectorPolyline>(picture);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].color, RGB(0, 0, 255));
    EXPECT_EQ(lines[0].points.front(), (VectorPoint{5, 30}));
    EXPECT_EQ(lines[0].points.back(), (VectorPoint{16, 25}));
    // The solid row comes last, over the dotted one, straight from end to end.
    EXPECT_EQ(lines[1].color, RGB(128, 128, 128));
    EXPECT_EQ(lines[1].points, (std::vector<VectorPoint>{{0, 20}, {39, 20}}));
    EXPECT_TRUE(std::holds_alternative<VectorPolyline>(picture.items.back()));

    const auto dots = ItemsOf<VectorDots>(picture);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_TRUE(dots[0].vertical);
    EXPECT_EQ(dots[0].start, (VectorPoint{20, 0}));
    EXPECT_EQ(dots[0].step, 5);
    EXPECT_EQ(dots[0].count, 8);
    EXPECT_FALSE(dots[1].vertical);
    EXPECT_EQ(dots[1].count, 8);  // through the crossing too

    const auto single = ItemsOf<VectorPixels>(picture);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].points, (std::vector<VectorPoint>{{33, 3}}));
    GdiStopRecording(dc);
}

// A shading set pixel by pixel is one image of its block, taken from the surface as the
// shading ends; covering the whole surface it hides what came before.
TEST(VectorDevice, AShadingIsAnImage) {
    Canvas canvas(64, 64);
    HDC dc = canvas.dc();
    GdiStartRecording(dc);
    Clear(dc, 64);
    MoveTo(dc, 1, 1);
    LineTo(dc, 60, 40);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) SetPixel(dc, x, y, RGB(x * 4, 0, y * 4));
    SetPixel(dc, 3, 3, RGB(192, 192, 192));
    const VectorPicture picture = Recorded(dc);
    ASSERT_EQ(picture.items.size(), 2u);
    const auto& image = std::get<VectorImage>(picture.items[0]);
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.pixels[5 * 64 + 7], RGB(28, 0, 20));
    EXPECT_EQ(image.pixels[3 * 64 + 3], RGB(12, 0, 12));  // the shading's, not what came after
    EXPECT_TRUE(std::holds_alternative<VectorPixels>(picture.items[1]));
    GdiStopRecording(dc);
}

// What no figure keeps (a NOT-XOR stroke, a clipped one, a copy into the surface) is kept as
// the pixels it changed, as they are afterwards.
TEST(VectorDevice, WhatNoFigureKeepsIsKeptAsItsPixels) {
    Canvas canvas(16, 16);
    Canvas source(4, 4, RGB(1, 2, 3));
    HDC dc = canvas.dc();
    GdiStartRecording(dc);
    Clear(dc, 16);
    SetROP2(dc, R2_NOTXORPEN);
    MoveTo(dc, 2, 2);
    LineTo(dc, 9, 2);
    SetROP2(dc, R2_COPYPEN);
    IntersectClipRect(dc, 0, 0, 5, 16);
    MoveTo(dc, 2, 8);
    LineTo(dc, 12, 8);
    SelectClipRgn(dc, nullptr);
    BitBlt(dc, 10, 10, 4, 4, source.dc(), 0, 0, SRCCOPY);
    const auto images = ItemsOf<VectorImage>(Recorded(dc));
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].left, 2);
    EXPECT_GE(images[0].width, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(images[0].pixels[i], canvas.at(2 + i, 2));
    EXPECT_NE(images[0].pixels[0], RGB(255, 255, 255));
    EXPECT_EQ(images[1].width, 3);  // only what the clip let through
    EXPECT_EQ(images[2].left, 10);
    EXPECT_EQ(images[2].pixels[0], RGB(1, 2, 3));
    GdiStopRecording(dc);
}

TEST(VectorDevice, TextIsItsBackgroundAndItsGlyphs) {
    Canvas canvas(60, 30);
    HDC dc = canvas.dc();
    GdiStartRecording(dc);
    Clear(dc, 60);
    SetTextColor(dc, RGB(255, 0, 0));
    TextOut(dc, 5, 4, "3", 1);
    const VectorPicture picture = Recorded(dc);
    const auto figures = ItemsOf<VectorFigure>(picture);
    ASSERT_EQ(figures.size(), 2u);  // the clear, then the opaque background
    EXPECT_EQ(figures[1].box.left, 5);
    EXPECT_EQ(figures[1].box.top, 4);
    const auto texts = ItemsOf<VectorText>(picture);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "3");
    EXPECT_EQ(texts[0].color, RGB(255, 0, 0));
    ASSERT_FALSE(texts[0].outline.empty());
    // The outline lies in the cell.
    for (const VectorPathStep& s : texts[0].outline)
        if (s.kind != VectorPathStep::kClose) {
            EXPECT_GE(s.x[0], figures[1].box.left - 1);
            EXPECT_LE(s.x[0], figures[1].box.right + 1);
            EXPECT_GE(s.y[0], figures[1].box.top - 1);
            EXPECT_LE(s.y[0], figures[1].box.bottom + 1);
        }
    GdiStopRecording(dc);
}

TEST(VectorDevice, AnotherBitmapStartsTheRecordAgain) {
    Canvas canvas(8, 8);
    HDC dc = canvas.dc();
    GdiStartRecording(dc);
    Clear(dc, 8);
    HBITMAP other = CreateCompatibleBitmap(dc, 5, 3);
    HBITMAP previous = SelectObject(dc, other);
    const VectorPicture picture = Recorded(dc);
    EXPECT_EQ(picture.width, 5);
    ASSERT_EQ(picture.items.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<VectorImage>(picture.items[0]));
    SelectObject(dc, previous);
    DeleteObject(other);
    GdiStopRecording(dc);
}

}  // namespace
