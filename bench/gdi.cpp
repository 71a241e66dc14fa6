// The per-pixel cost of the drawing layer's inner-loop primitives, each beside the same pixels
// written straight into a plain array.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

constexpr int kSide = 800;

struct Canvas {
    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, kSide, kSide);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
    HBITMAP old;
};

// A potential map: every pixel of the canvas set once, row by row.
void BM_SetPixel(benchmark::State& state) {
    Canvas canvas;
    COLORREF level = 0;
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) SetPixel(canvas.dc, x, y, RGB(level, 0, level));
        ++level;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SetPixel);

// The same map on the canvas's context, which keeps its figures beside its pixels: the cost the
// recording device adds to every pixel, beside BM_SetPixel and the plain array.
void BM_SetPixel_Recording(benchmark::State& state) {
    Canvas canvas;
    GdiStartRecording(canvas.dc);
    COLORREF level = 0;
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) SetPixel(canvas.dc, x, y, RGB(level, 0, level));
        ++level;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    GdiStopRecording(canvas.dc);
}
BENCHMARK(BM_SetPixel_Recording);

void BM_SetPixel_PlainArray(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(kSide * kSide);
    COLORREF level = 0;
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = RGB(level, 0, level);
        ++level;
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_SetPixel_PlainArray);

// A traced line: one MoveTo and a one-pixel LineTo per step, wandering over the canvas.
template <bool kClipped>
void BM_OnePixelLineTo(benchmark::State& state) {
    Canvas canvas;
    if (kClipped) IntersectClipRect(canvas.dc, 100, 0, 700, 780);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    HPEN old = SelectObject(canvas.dc, pen);
    const int steps = 100000;
    for (auto _ : state) {
        int x = 400, y = 400;
        for (int i = 0; i < steps; ++i) {
            const int nx = x + ((i * 7) % 3) - 1, ny = y + ((i * 5) % 3) - 1;
            MoveTo(canvas.dc, x, y);
            LineTo(canvas.dc, nx, ny);
            x = (nx + kSide) % kSide;
            y = (ny + kSide) % kSide;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * steps);
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
}
BENCHMARK(BM_OnePixelLineTo<false>);
BENCHMARK(BM_OnePixelLineTo<true>);

// A traced line on a recording context, each pass recorded afresh: its steps become one
// polyline beside the pixels.
void BM_OnePixelLineTo_Recording(benchmark::State& state) {
    Canvas canvas;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    HPEN old = SelectObject(canvas.dc, pen);
    const int steps = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        GdiStartRecording(canvas.dc);
        state.ResumeTiming();
        int x = 400, y = 400;
        for (int i = 0; i < steps; ++i) {
            const int nx = x + ((i * 7) % 3) - 1, ny = y + ((i * 5) % 3) - 1;
            MoveTo(canvas.dc, x, y);
            LineTo(canvas.dc, nx, ny);
            x = (nx + kSide) % kSide;
            y = (ny + kSide) % kSide;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * steps);
    GdiStopRecording(canvas.dc);
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
}
BENCHMARK(BM_OnePixelLineTo_Recording);

void BM_OnePixelStep_PlainArray(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(kSide * kSide);
    const int steps = 100000;
    for (auto _ : state) {
        int x = 400, y = 400;
        for (int i = 0; i < steps; ++i) {
            const int nx = x + ((i * 7) % 3) - 1, ny = y + ((i * 5) % 3) - 1;
            if (nx != x || ny != y) pixels[y * kSide + x] = RGB(0, 128, 0);
            x = (nx + kSide) % kSide;
            y = (ny + kSide) % kSide;
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_OnePixelStep_PlainArray);

// A long line across the whole canvas, per pixel drawn.
void BM_LongLineTo(benchmark::State& state) {
    Canvas canvas;
    for (auto _ : state) {
        MoveTo(canvas.dc, 0, 0);
        LineTo(canvas.dc, kSide - 1, kSide / 3);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kSide - 1));
}
BENCHMARK(BM_LongLineTo);

// The same pixels by the plain Bresenham walk over a plain array.
void BM_LongLine_PlainArray(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(kSide * kSide);
    const int dx = kSide - 1, dy = kSide / 3;
    for (auto _ : state) {
        int y = 0, error = 2 * dy - dx;
        for (int x = 0; x < dx; ++x) {
            pixels[y * kSide + x] = 0;
            if (error > 0) {
                ++y;
                error -= 2 * dx;
            }
            error += 2 * dy;
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kSide - 1));
}
BENCHMARK(BM_LongLine_PlainArray);

}  // namespace
