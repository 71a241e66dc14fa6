// The fast field computations beside their plain references, in one run, over a full table of
// fifty charges of |q| = 5, with the processor's peak rate of independent double-precision
// square roots and divisions measured in the same run.
//
// Rates: "terms" counts q / r terms (one charge at one pixel), "pairs" counts square root plus
// division pairs; the two are comparable, since a term costs one pair. The map's share of the
// peak is its terms per second over the peak's pairs per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "app/mainwnd.h"
#include "base/worker_pool.h"
#include "field/equipotential.h"
#include "field/equipotential_lanes.h"
#include "field/field_forms.h"
#include "field/field_line.h"
#include "field/field_line_lanes.h"
#include "field/ladunek.h"
#include "field/potential.h"
#include "field/potential_lanes.h"
#include "field/potential_map.h"
#include "field/potential_map_lanes.h"
#include "field/probe.h"
#include "field/probe_lanes.h"
#include "platform/gdi/gdi.h"
#include "platform/host/headless/headless_host.h"
#include "support/main_window.h"

namespace {

// Fifty charges of |q| = 5 in mirrored pairs about x = 400, +5 left and -5 right: the potential
// is exactly zero on the column x = 400, so a walk started on it runs the full step limit.
struct Table {
    ladunek q[MAX_CHARGES];
    Table() {
        for (int i = 0; i < MAX_CHARGES / 2; ++i) {
            const int a = 20 + 7 * i, y = 100 + 23 * i;
            q[2 * i].Set(400 - a, y, 5);
            q[2 * i + 1].Set(400 + a, y, -5);
        }
    }
};

const Table& Charges() {
    static const Table table;
    return table;
}

// The least of several runs' figures (--benchmark_repetitions=N reports it as "_min"): on a
// shared machine, the one least disturbed by other work.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// ---- The peak: independent square roots and divisions, as wide as the processor goes ----

#if defined(__x86_64__)
// Eight independent chains; each adds q / sqrt(r2) to its own sum and steps its own r2, so the
// only limit is how fast the divider takes square roots and divisions.
double PeakSse2(std::int64_t rounds) {
    __m128d r2[8], sum[8];
    const __m128d q = _mm_set1_pd(3.0), step = _mm_set1_pd(16.0);
    for (int j = 0; j < 8; ++j) {
        r2[j] = _mm_set_pd(2 * j + 2, 2 * j + 1);
        sum[j] = _mm_setzero_pd();
    }
    for (std::int64_t k = 0; k < rounds; ++k)
        for (int j = 0; j < 8; ++j) {
            sum[j] = _mm_add_pd(sum[j], _mm_div_pd(q, _mm_sqrt_pd(r2[j])));
            r2[j] = _mm_add_pd(r2[j], step);
        }
    __m128d total = _mm_setzero_pd();
    for (int j = 0; j < 8; ++j) total = _mm_add_pd(total, sum[j]);
    return _mm_cvtsd_f64(total);
}

__attribute__((target("avx2"))) double PeakAvx2(std::int64_t rounds) {
    __m256d r2[8], sum[8];
    const __m256d q = _mm256_set1_pd(3.0), step = _mm256_set1_pd(32.0);
    for (int j = 0; j < 8; ++j) {
        r2[j] = _mm256_set_pd(4 * j + 4, 4 * j + 3, 4 * j + 2, 4 * j + 1);
        sum[j] = _mm256_setzero_pd();
    }
    for (std::int64_t k = 0; k < rounds; ++k)
        for (int j = 0; j < 8; ++j) {
            sum[j] = _mm256_add_pd(sum[j], _mm256_div_pd(q, _mm256_sqrt_pd(r2[j])));
            r2[j] = _mm256_add_pd(r2[j], step);
        }
    __m256d total = _mm256_setzero_pd();
    for (int j = 0; j < 8; ++j) total = _mm256_add_pd(total, sum[j]);
    return _mm256_cvtsd_f64(total);
}

__attribute__((target("avx512f"))) double PeakAvx512(std::int64_t rounds) {
    __m512d r2[8], sum[8];
    const __m512d q = _mm512_set1_pd(3.0), step = _mm512_set1_pd(64.0);
    for (int j = 0; j < 8; ++j) {
        r2[j] = _mm512_set_pd(8 * j + 8, 8 * j + 7, 8 * j + 6, 8 * j + 5, 8 * j + 4, 8 * j + 3,
                              8 * j + 2, 8 * j + 1);
        sum[j] = _mm512_setzero_pd();
    }
    for (std::int64_t k = 0; k < rounds; ++k)
        for (int j = 0; j < 8; ++j) {
            sum[j] = _mm512_add_pd(sum[j], _mm512_div_pd(q, _mm512_maskz_sqrt_pd(0xFF, r2[j])));
            r2[j] = _mm512_add_pd(r2[j], step);
        }
    __m512d total = _mm512_setzero_pd();
    for (int j = 0; j < 8; ++j) total = _mm512_add_pd(total, sum[j]);
    double lanes[8];
    _mm512_storeu_pd(lanes, total);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3] + lanes[4] + lanes[5] + lanes[6] + lanes[7];
}
#endif

// The scalar form: also the whole of the peak where there are no vector instructions.
double PeakScalar(std::int64_t rounds) {
    double r2[8], sum[8];
    for (int j = 0; j < 8; ++j) {
        r2[j] = j + 1;
        sum[j] = 0.0;
    }
    for (std::int64_t k = 0; k < rounds; ++k)
        for (int j = 0; j < 8; ++j) {
            sum[j] += 3.0 / __builtin_sqrt(r2[j]);
            r2[j] += 8.0;
        }
    double total = 0.0;
    for (int j = 0; j < 8; ++j) total += sum[j];
    return total;
}

void PeakOf(benchmark::State& state, PotentialLanes lanes) {
    if (!HavePotentialLanes(lanes)) {
        state.SkipWithError("not available on this processor");
        return;
    }
    constexpr std::int64_t ROUNDS = 4096;
    int width = 1;
    for (auto _ : state) {
        switch (lanes) {
#if defined(__x86_64__)
            case PotentialLanes::Sse2:
                benchmark::DoNotOptimize(PeakSse2(ROUNDS));
                width = 2;
                break;
            case PotentialLanes::Avx2:
                benchmark::DoNotOptimize(PeakAvx2(ROUNDS));
                width = 4;
                break;
            case PotentialLanes::Avx512:
                benchmark::DoNotOptimize(PeakAvx512(ROUNDS));
                width = 8;
                break;
#endif
            default:
                benchmark::DoNotOptimize(PeakScalar(ROUNDS));
                width = 1;
                break;
        }
    }
    state.SetItemsProcessed(state.iterations() * ROUNDS * 8 * width);
    state.SetLabel("pairs");
}

// The peak at the width the fast paths use on this processor.
void BM_PeakSqrtDiv(benchmark::State& state) { PeakOf(state, BestPotentialLanes()); }
BENCHMARK(BM_PeakSqrtDiv)->ComputeStatistics("min", Least);
void BM_PeakSqrtDivScalar(benchmark::State& state) { PeakOf(state, PotentialLanes::Portable); }
BENCHMARK(BM_PeakSqrtDivScalar);

// ---- The potential at one column of map samples ----

struct Column {
    std::vector<std::int32_t> xs, ys;
    Column() {
        for (int y = 0; y < 800; y += 2) {
            xs.push_back(333);
            ys.push_back(y);
        }
    }
};

void BM_PotentialColumnPlain(benchmark::State& state) {
    const Table& t = Charges();
    const Column column;
    for (auto _ : state)
        for (int y : column.ys) benchmark::DoNotOptimize(GlobalPotential(t.q, MAX_CHARGES, 333, y));
    state.SetItemsProcessed(state.iterations() * column.ys.size() * MAX_CHARGES);
    state.SetLabel("terms");
}
BENCHMARK(BM_PotentialColumnPlain);

void PotentialColumn(benchmark::State& state, PotentialLanes lanes) {
    if (!HavePotentialLanes(lanes)) {
        state.SkipWithError("not available on this processor");
        return;
    }
    const Table& t = Charges();
    const ChargeLanes charges(t.q, MAX_CHARGES);
    const Column column;
    std::vector<float> out(column.xs.size());
    for (auto _ : state) {
        GlobalPotentials(lanes, charges, column.xs.data(), column.ys.data(),
                         static_cast<int>(column.xs.size()), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * column.ys.size() * MAX_CHARGES);
    state.SetLabel("terms");
}
BENCHMARK_CAPTURE(PotentialColumn, portable, PotentialLanes::Portable);
BENCHMARK_CAPTURE(PotentialColumn, sse2, PotentialLanes::Sse2);
BENCHMARK_CAPTURE(PotentialColumn, avx2, PotentialLanes::Avx2);
BENCHMARK_CAPTURE(PotentialColumn, avx512, PotentialLanes::Avx512);

// ---- One equipotential walk of 50000 steps ----

void BM_WalkPlain(benchmark::State& state) {
    const Table& t = Charges();
    for (auto _ : state) {
        std::int64_t plotted = 0;
        const int steps =
            WalkEquipotential([&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); },
                              400, 100, [&](int x, int y) { plotted += x + y; });
        if (steps != EQUIPOTENTIAL_MAX_STEPS) state.SkipWithError("walk ended early");
        benchmark::DoNotOptimize(plotted);
    }
}
BENCHMARK(BM_WalkPlain)->Unit(benchmark::kMillisecond);

void BM_WalkFast(benchmark::State& state) {
    const Table& t = Charges();
    for (auto _ : state) {
        std::int64_t plotted = 0;
        const ChargeLanes charges(t.q, MAX_CHARGES);
        const int steps =
            WalkEquipotentialLanes(charges, 400, 100, [&](int x, int y) { plotted += x + y; });
        if (steps != EQUIPOTENTIAL_MAX_STEPS) state.SkipWithError("walk ended early");
        benchmark::DoNotOptimize(plotted);
    }
}
BENCHMARK(BM_WalkFast)->Unit(benchmark::kMillisecond);

// ---- The potential map ----

// Runs the benchmark on state.range(0) threads of the worker pool, 0 standing for the pool's
// own choice (one per core the process may use: run under taskset to hold it to fewer), and
// goes back to the default. Such benchmarks are timed by the clock on the wall, as their work
// runs on other threads too.
struct Threads {
    explicit Threads(benchmark::State& state) {
        poltrax::WorkerPool& pool = poltrax::WorkerPool::Shared();
        pool.ForceThreads(static_cast<int>(state.range(0)));
        state.counters["threads"] = pool.Threads();
    }
    ~Threads() { poltrax::WorkerPool::Shared().ForceThreads(0); }
};

// 1, 2 and 8 threads, and all the cores the process may use.
void ThreadCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(2)->Arg(8)->Arg(0)->UseRealTime()->Unit(
        benchmark::kMillisecond);
    b->ComputeStatistics("min", Least);
}

// Both passes sample every pixel of the plain map: it computes each of the 160000 samples
// twice. The fast map computes each once; its terms count what it computes.
constexpr std::int64_t MAP_TERMS = std::int64_t{MAP_SAMPLES} * MAP_SAMPLES * MAX_CHARGES;

void BM_MapPlain(benchmark::State& state) {
    const Table& t = Charges();
    std::vector<std::uint8_t> levels(MAP_SAMPLES * MAP_SAMPLES);
    for (auto _ : state) {
        PotentialMapOf(t.q, MAX_CHARGES, levels.data());
        benchmark::DoNotOptimize(levels.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * MAP_TERMS);
    state.SetLabel("terms");
}
BENCHMARK(BM_MapPlain)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);

void BM_MapFast(benchmark::State& state) {
    const Threads threads(state);
    const Table& t = Charges();
    std::vector<std::uint8_t> levels(MAP_SAMPLES * MAP_SAMPLES), plain(levels.size());
    PotentialMapOf(t.q, MAX_CHARGES, plain.data());
    for (auto _ : state) {
        PotentialMapOfLanes(t.q, MAX_CHARGES, levels.data());
        benchmark::DoNotOptimize(levels.data());
    }
    if (levels != plain) state.SkipWithError("the map differs from the plain one");
    state.SetItemsProcessed(state.iterations() * MAP_TERMS);
    state.SetLabel("terms");
}
BENCHMARK(BM_MapFast)->Apply(ThreadCounts);

// ---- The automatic field-line picture, drawn into a canvas ----

struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 800, 800);
    HBITMAP previous_bitmap = SelectObject(dc, bitmap);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
    HPEN previous_pen = SelectObject(dc, pen);
    ~Canvas() {
        SelectObject(dc, previous_pen);
        DeleteObject(pen);
        SelectObject(dc, previous_bitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Segment(int x1, int y1, int x2, int y2) const {
        MoveTo(dc, x1, y1);
        LineTo(dc, x2, y2);
    }
    void Path(const FieldLinePath& path) const {
        if (path.empty()) return;
        MoveTo(dc, path.front().x, path.front().y);
        PolylineTo(dc, path.data() + 1, static_cast<DWORD>(path.size() - 1));
    }
};

// Every line's start, in the picture's order.
std::vector<FieldLineStart> PictureStarts(const ladunek* q, int n) {
    std::vector<FieldLineStart> starts;
    for (int i = 0; i < n; ++i) {
        const std::int32_t lines = FieldLinesAroundCharge(q[i].q);
        for (std::int32_t j = 0; j < lines; ++j)
            starts.push_back(FieldLineStartAround(q[i].x, q[i].y, j, lines));
    }
    return starts;
}

void BM_FieldLinePicturePlain(benchmark::State& state) {
    const Table& t = Charges();
    const std::vector<FieldLineStart> starts = PictureStarts(t.q, MAX_CHARGES);
    const Canvas canvas;
    std::int64_t steps = 0;
    for (auto _ : state) {
        for (const FieldLineStart& s : starts) {
            const FieldLine line = TraceFieldLine(
                [&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); }, t.q,
                MAX_CHARGES, s.x, s.y,
                [&](int x1, int y1, int x2, int y2) { canvas.Segment(x1, y1, x2, y2); });
            steps += line.forward.steps + line.backward.steps;
        }
    }
    state.counters["lines"] = static_cast<double>(starts.size());
    state.counters["steps"] = static_cast<double>(steps) / state.iterations();
}
BENCHMARK(BM_FieldLinePicturePlain)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);

void BM_FieldLinePictureFast(benchmark::State& state) {
    const Threads threads(state);
    const Table& t = Charges();
    const std::vector<FieldLineStart> starts = PictureStarts(t.q, MAX_CHARGES);
    const Canvas canvas;
    std::int64_t steps = 0;
    for (auto _ : state) {
        TraceFieldLinesInOrder(t.q, MAX_CHARGES, starts.data(), static_cast<int>(starts.size()),
                               [&](const FieldLinePath& forward, const FieldLinePath& backward) {
                                   for (const FieldLinePath* pass : {&forward, &backward}) {
                                       canvas.Path(*pass);
                                       if (!pass->empty())
                                           steps += static_cast<std::int64_t>(pass->size()) - 1;
                                   }
                               });
    }
    state.counters["lines"] = static_cast<double>(starts.size());
    state.counters["steps"] = static_cast<double>(steps) / state.iterations();
}
BENCHMARK(BM_FieldLinePictureFast)->Apply(ThreadCounts);

// The lines alone, traced and handed back in order but not drawn.
void BM_FieldLinesAlone(benchmark::State& state) {
    const Threads threads(state);
    const Table& t = Charges();
    const std::vector<FieldLineStart> starts = PictureStarts(t.q, MAX_CHARGES);
    std::int64_t points = 0;
    for (auto _ : state) {
        TraceFieldLinesInOrder(t.q, MAX_CHARGES, starts.data(), static_cast<int>(starts.size()),
                               [&](const FieldLinePath& forward, const FieldLinePath& backward) {
                                   points +=
                                       static_cast<std::int64_t>(forward.size() + backward.size());
                               });
    }
    benchmark::DoNotOptimize(points);
}
BENCHMARK(BM_FieldLinesAlone)->Apply(ThreadCounts);

// ---- One field line ----

// A line from near the top edge that runs long: 3230 steps in all.
constexpr float LINE_X = 230.0f, LINE_Y = 5.0f;

void BM_FieldLinePlain(benchmark::State& state) {
    const Table& t = Charges();
    std::int64_t steps = 0;
    for (auto _ : state) {
        const FieldLine line = TraceFieldLine(
            [&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); }, t.q, MAX_CHARGES,
            LINE_X, LINE_Y, [&](int x1, int y1, int, int) { steps += x1 + y1; });
        benchmark::DoNotOptimize(steps);
        state.counters["steps"] = line.forward.steps + line.backward.steps;
    }
}
BENCHMARK(BM_FieldLinePlain)->Unit(benchmark::kMicrosecond);

void BM_FieldLineFast(benchmark::State& state) {
    const Table& t = Charges();
    std::int64_t steps = 0;
    for (auto _ : state) {
        const FieldLine line =
            TraceFieldLineInOrder(t.q, MAX_CHARGES, LINE_X, LINE_Y,
                                  [&](const FieldLinePath& forward, const FieldLinePath& backward) {
                                      for (const FieldLinePath* pass : {&forward, &backward})
                                          for (const POINT& p : *pass) steps += p.x + p.y;
                                  });
        benchmark::DoNotOptimize(steps);
        state.counters["steps"] = line.forward.steps + line.backward.steps;
    }
}
BENCHMARK(BM_FieldLineFast)->Unit(benchmark::kMicrosecond);

// ---- Whole commands on the window, with their drawing and progress readout ----

// The window runs its plain forms while one of these is alive, as with POLTRAX_FIELD=plain.
struct PlainForms {
    PlainForms() { UsePlainFieldForms(true); }
    ~PlainForms() { UsePlainFieldForms(false); }
};

// The main window on the headless host with the benchmark's charges.
struct Window : MainWindowOn<HeadlessHost> {
    Window() {
        const Table& t = Charges();
        w->NQ = MAX_CHARGES;
        for (int i = 0; i < MAX_CHARGES; ++i) w->Q[i] = t.q[i];
        host.pump();
    }
    void Command(int number) {
        host.post_command(number);
        host.pump();
        host.clear_presents();
    }
};

// One value of the progress readout, drawn and presented as the commands show it once per
// column or line: part of what runs on the window's thread alone.
void BM_ProgressReadout(benchmark::State& state) {
    Window window;
    int k = 0;
    for (auto _ : state) {
        window.w->Disp[6].set(window.w->HWindow, static_cast<float>(k++ % 100));
        window.host.clear_presents();
    }
}
BENCHMARK(BM_ProgressReadout)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

void BM_MapCommandPlain(benchmark::State& state) {
    const PlainForms plain;
    Window window;
    for (auto _ : state) window.Command(CM_AUTOVLINES);
}
BENCHMARK(BM_MapCommandPlain)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);

void BM_MapCommandFast(benchmark::State& state) {
    const Threads threads(state);
    Window window;
    for (auto _ : state) window.Command(CM_AUTOVLINES);
}
BENCHMARK(BM_MapCommandFast)->Apply(ThreadCounts);

void BM_FieldLinesCommandPlain(benchmark::State& state) {
    const PlainForms plain;
    Window window;
    for (auto _ : state) window.Command(CM_AUTOELINES);
}
BENCHMARK(BM_FieldLinesCommandPlain)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);

void BM_FieldLinesCommandFast(benchmark::State& state) {
    const Threads threads(state);
    Window window;
    for (auto _ : state) window.Command(CM_AUTOELINES);
}
BENCHMARK(BM_FieldLinesCommandFast)->Apply(ThreadCounts);

// ---- The probe and the arrow at one pointer position ----

void BM_ProbePlain(benchmark::State& state) {
    const Table& t = Charges();
    const auto V = [&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); };
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProbeField(V, 200 + (k & 255), 300));
        benchmark::DoNotOptimize(TestChargeArrow(V, 200 + (k & 255), 300, 150 + (k & 255), 150));
        ++k;
    }
}
BENCHMARK(BM_ProbePlain);

void BM_ProbeFast(benchmark::State& state) {
    const Table& t = Charges();
    int k = 0;
    for (auto _ : state) {
        // The table is laid out anew for every pointer move, as the window does.
        const ChargeLanes lanes(t.q, MAX_CHARGES);
        benchmark::DoNotOptimize(ProbeFieldLanes(lanes, 200 + (k & 255), 300));
        benchmark::DoNotOptimize(TestChargeArrowLanes(ChargeLanes(t.q, MAX_CHARGES),
                                                      200 + (k & 255), 300, 150 + (k & 255), 150));
        ++k;
    }
}
BENCHMARK(BM_ProbeFast);

}  // namespace
