// The potential sum, the equipotential walk, the potential map, one field line and the
// automatic field-line picture over full tables of charges, each beside a plain reference
// computing the same thing in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "field/equipotential.h"
#include "field/field_line.h"
#include "field/ladunek.h"
#include "field/potential.h"
#include "field/potential_map.h"

namespace {

// Fifty charges in mirrored pairs about x = 400: +q left, -q right, so the potential is zero
// on the whole column x = 400 and a walk started on it runs the full step limit.
struct Table {
    ladunek q[MAX_CHARGES];
    Table() {
        for (int i = 0; i < MAX_CHARGES / 2; ++i) {
            const int a = 20 + 7 * i, y = 100 + 23 * i, size = 1 + i % 5;
            q[2 * i].Set(400 - a, y, size);
            q[2 * i + 1].Set(400 + a, y, -size);
        }
    }
};

const Table& Charges() {
    static const Table table;
    return table;
}

// The sum as written down: one charge after another, nothing shared, nothing hoisted.
float PlainPotential(const ladunek* q, int n, int x, int y) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float dx = static_cast<float>(static_cast<double>(x) - q[i].x);
        const float dy = static_cast<float>(static_cast<double>(y) - q[i].y);
        float v;
        if (dx == 0.0f && dy == 0.0f)
            v = static_cast<float>(q[i].q * 0.71);
        else
            v = static_cast<float>(q[i].q /
                                   std::sqrt(static_cast<double>(dx) * dx +
                                             static_cast<double>(dy) * dy));
        sum = static_cast<float>(static_cast<double>(v) + sum);
    }
    return sum;
}

void BM_GlobalPotential(benchmark::State& state) {
    const Table& t = Charges();
    for (auto _ : state) {
        for (int x = 0; x < 800; x += 8)
            benchmark::DoNotOptimize(GlobalPotential(t.q, MAX_CHARGES, x, 333));
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_GlobalPotential);

void BM_GlobalPotentialReference(benchmark::State& state) {
    const Table& t = Charges();
    for (auto _ : state) {
        for (int x = 0; x < 800; x += 8)
            benchmark::DoNotOptimize(PlainPotential(t.q, MAX_CHARGES, x, 333));
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_GlobalPotentialReference);

void BM_WalkEquipotential(benchmark::State& state) {
    const Table& t = Charges();
    for (auto _ : state) {
        std::int64_t plotted = 0;
        const int steps = WalkEquipotential(
            [&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); }, 400, 100,
            [&](int x, int y) { plotted += x + y; });
        if (steps != EQUIPOTENTIAL_MAX_STEPS) state.SkipWithError("walk ended early");
        benchmark::DoNotOptimize(plotted);
    }
}
BENCHMARK(BM_WalkEquipotential)->Unit(benchmark::kMillisecond);

// The walk written out plainly, with the potential and the plotting behind std::function.
int PlainWalk(const std::function<float(int, int)>& V, int x0, int y0,
              const std::function<void(int, int)>& plot) {
    const float v0 = V(x0, y0);
    int x = x0, y = y0, last = -1, steps = 0;
    const int sx[4] = {-1, 0, 1, 0}, sy[4] = {0, -1, 0, 1}, back[4] = {2, 3, 0, 1};
    while (true) {
        float d[4] = {100000.0f, 100000.0f, 100000.0f, 100000.0f};
        for (int n = 0; n < 4; ++n)
            if (last < 0 || n != back[last]) d[n] = std::fabs(v0 - V(x + sx[n], y + sy[n]));
        float min = 10000000.0f;
        for (float v : d) min = v < min ? v : min;
        int chosen = 0;
        for (int n = 0; n < 4; ++n)
            if (d[n] == min) chosen = n;
        x += sx[chosen];
        y += sy[chosen];
        last = chosen;
        plot(x, y);
        ++steps;
        if ((x == x0 && y == y0) || steps >= 50000) return steps;
    }
}

void BM_WalkEquipotentialReference(benchmark::State& state) {
    const Table& t = Charges();
    for (auto _ : state) {
        std::int64_t plotted = 0;
        const int steps = PlainWalk(
            [&](int x, int y) { return PlainPotential(t.q, MAX_CHARGES, x, y); }, 400, 100,
            [&](int x, int y) { plotted += x + y; });
        if (steps != EQUIPOTENTIAL_MAX_STEPS) state.SkipWithError("walk ended early");
        benchmark::DoNotOptimize(plotted);
    }
}
BENCHMARK(BM_WalkEquipotentialReference)->Unit(benchmark::kMillisecond);

// The map written out plainly: the range over every second pixel, then each block's shade,
// with the plain sum for every sample. Levels in the same column-major order as the map's.
void PlainMap(const ladunek* q, int n, std::uint8_t* levels) {
    float max = PlainPotential(q, n, 0, 0), min = max;
    for (int x = 0; x < 800; x += 2)
        for (int y = 0; y < 800; y += 2) {
            const float v = PlainPotential(q, n, x, y);
            if (v > max) max = v;
            if (v < min) min = v;
        }
    const float hi = static_cast<float>(max * 0.05), lo = static_cast<float>(min * 0.05);
    for (int x = 0; x < 800; x += 2)
        for (int y = 0; y < 800; y += 2) {
            const float v = PlainPotential(q, n, x, y);
            int level;
            if (v > hi)
                level = 255;
            else if (v < lo)
                level = 0;
            else if (hi == lo)
                level = 127;
            else
                level = static_cast<int>(255.0 * (static_cast<double>(v) - lo) /
                                         (static_cast<double>(hi) - lo));
            levels[(x / 2) * 400 + y / 2] = static_cast<std::uint8_t>(level);
        }
}

void BM_PotentialMap(benchmark::State& state) {
    const Table& t = Charges();
    std::vector<std::uint8_t> levels(MAP_SAMPLES * MAP_SAMPLES), plain(levels.size());
    PlainMap(t.q, MAX_CHARGES, plain.data());
    for (auto _ : state) {
        PotentialMapOf(t.q, MAX_CHARGES, levels.data());
        benchmark::DoNotOptimize(levels.data());
    }
    if (levels != plain) state.SkipWithError("map differs from the plain one");
}
BENCHMARK(BM_PotentialMap)->Unit(benchmark::kMillisecond);

void BM_PotentialMapReference(benchmark::State& state) {
    const Table& t = Charges();
    std::vector<std::uint8_t> levels(MAP_SAMPLES * MAP_SAMPLES);
    for (auto _ : state) {
        PlainMap(t.q, MAX_CHARGES, levels.data());
        benchmark::DoNotOptimize(levels.data());
    }
}
BENCHMARK(BM_PotentialMapReference)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// Field lines

// Fifty charges of five elementary charges in a grid over the canvas, the signs alternating
// along each row and from row to row.
struct FiveTable {
    ladunek q[MAX_CHARGES];
    FiveTable() {
        for (int i = 0; i < MAX_CHARGES; ++i) {
            const int column = i % 10, row = i / 10;
            q[i].Set(55 + 77 * column, 80 + 160 * row + 13 * column,
                     (column + row) % 2 == 0 ? 5 : -5);
        }
    }
};

const FiveTable& FiveCharges() {
    static const FiveTable table;
    return table;
}

// What a picture drew, folded into one number so that two ways of drawing it can be compared.
struct Drawn {
    std::uint64_t sum = 0;
    std::int64_t segments = 0;
    void add(int x1, int y1, int x2, int y2) {
        sum = sum * 1000003u + static_cast<std::uint32_t>(x1 * 7 + y1 * 131 + x2 * 8191 + y2);
        ++segments;
    }
};

// One pass written out plainly, with the potential and the drawing behind std::function.
int PlainPass(const std::function<float(int, int)>& V, const ladunek* q, int n, float x0,
              float y0, float s, const std::function<void(int, int, int, int)>& segment) {
    auto trunc = [](double v) { return poltrax::truncate_to<std::int32_t>(static_cast<float>(v)); };
    float x = x0, y = y0, count = 0.0f;
    int steps = 0;
    bool stop = false;
    do {
        const float ex = static_cast<float>(
            static_cast<double>(V(trunc(x - 0.5), trunc(y))) - V(trunc(x + 0.5), trunc(y)));
        const float ey = static_cast<float>(
            static_cast<double>(V(trunc(x), trunc(y - 0.5))) - V(trunc(x), trunc(y + 0.5)));
        const float e = static_cast<float>(std::sqrt(static_cast<double>(ex) * ex +
                                                     static_cast<double>(ey) * ey));
        if (e == 0.0f) {
            count = 3000.0f;
            continue;
        }
        const float nx = static_cast<float>(x + static_cast<double>(static_cast<float>(s * ex / e)));
        const float ny = static_cast<float>(y + static_cast<double>(static_cast<float>(s * ey / e)));
        segment(trunc(x), trunc(y), trunc(nx), trunc(ny));
        x = nx;
        y = ny;
        ++steps;
        for (int k = 0; k < n; ++k) {
            const float ax = static_cast<float>(std::fabs(static_cast<double>(x) - q[k].x));
            const float ay = static_cast<float>(std::fabs(static_cast<double>(y) - q[k].y));
            if (ax != 0.0f && ay != 0.0f && ax < 5.0f && ay < 5.0f) stop = true;
        }
        count += 1.0f;
    } while (x < 800.0f && y < 800.0f && x != 0.0f && y != 0.0f && !stop && count < 3000.0f);
    return steps;
}

// The automatic picture as the window makes it with its view at (150, 150): each start taken
// to client coordinates and back.
Drawn AutoPicture(bool plain) {
    const FiveTable& t = FiveCharges();
    Drawn drawn;
    const auto sink = [&](int x1, int y1, int x2, int y2) { drawn.add(x1, y1, x2, y2); };
    for (int i = 0; i < MAX_CHARGES; ++i) {
        const int lines = FieldLinesAroundCharge(t.q[i].q);
        for (int j = 0; j < lines; ++j) {
            const FieldLineStart start = FieldLineStartAround(t.q[i].x, t.q[i].y, j, lines);
            const float cx = static_cast<float>(static_cast<double>(start.x) - 150 + 100.0);
            const float cy = static_cast<float>(static_cast<double>(start.y) - 150);
            const float x0 = static_cast<float>(150 + static_cast<double>(cx) - 100.0);
            const float y0 = static_cast<float>(150 + static_cast<double>(cy));
            if (plain) {
                const auto V = [&](int x, int y) { return PlainPotential(t.q, MAX_CHARGES, x, y); };
                PlainPass(V, t.q, MAX_CHARGES, x0, y0, 1.0f, sink);
                PlainPass(V, t.q, MAX_CHARGES, x0, y0, -1.0f, sink);
            } else {
                TraceFieldLine([&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); },
                               t.q, MAX_CHARGES, x0, y0, sink);
            }
        }
    }
    return drawn;
}

const Drawn& ReferencePicture() {
    static const Drawn drawn = AutoPicture(true);
    return drawn;
}

void BM_AutoFieldLines(benchmark::State& state) {
    const Drawn& want = ReferencePicture();
    for (auto _ : state) {
        const Drawn drawn = AutoPicture(false);
        if (drawn.sum != want.sum || drawn.segments != want.segments)
            state.SkipWithError("the picture differs from the plain one");
        benchmark::DoNotOptimize(drawn.sum);
    }
    state.counters["segments"] = static_cast<double>(want.segments);
}
BENCHMARK(BM_AutoFieldLines)->Unit(benchmark::kMillisecond);

void BM_AutoFieldLinesReference(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AutoPicture(true).sum);
}
BENCHMARK(BM_AutoFieldLinesReference)->Unit(benchmark::kMillisecond);

// One of the longest lines of the table, over 3000 steps, started just below the top edge.
constexpr float kLineX = 500.0f, kLineY = 5.0f;

void BM_FieldLine(benchmark::State& state) {
    const FiveTable& t = FiveCharges();
    for (auto _ : state) {
        Drawn drawn;
        const FieldLine line = TraceFieldLine(
            [&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); }, t.q,
            MAX_CHARGES, kLineX, kLineY,
            [&](int x1, int y1, int x2, int y2) { drawn.add(x1, y1, x2, y2); });
        benchmark::DoNotOptimize(drawn.sum);
        state.counters["steps"] = line.forward.steps + line.backward.steps;
    }
}
BENCHMARK(BM_FieldLine)->Unit(benchmark::kMicrosecond);

void BM_FieldLineReference(benchmark::State& state) {
    const FiveTable& t = FiveCharges();
    const auto V = [&](int x, int y) { return PlainPotential(t.q, MAX_CHARGES, x, y); };
    for (auto _ : state) {
        Drawn drawn;
        const auto sink = [&](int x1, int y1, int x2, int y2) { drawn.add(x1, y1, x2, y2); };
        const int steps = PlainPass(V, t.q, MAX_CHARGES, kLineX, kLineY, 1.0f, sink) +
                          PlainPass(V, t.q, MAX_CHARGES, kLineX, kLineY, -1.0f, sink);
        benchmark::DoNotOptimize(drawn.sum);
        state.counters["steps"] = steps;
    }
}
BENCHMARK(BM_FieldLineReference)->Unit(benchmark::kMicrosecond);

}  // namespace
