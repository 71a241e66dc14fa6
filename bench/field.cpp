// The potential sum and the equipotential walk over a full table of charges, each beside a
// plain reference computing the same thing in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "field/equipotential.h"
#include "field/ladunek.h"
#include "field/potential.h"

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
            v = static_cast<float>(
                q[i].q / std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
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
        const int steps =
            WalkEquipotential([&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); },
                              400, 100, [&](int x, int y) { plotted += x + y; });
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
        const int steps =
            PlainWalk([&](int x, int y) { return PlainPotential(t.q, MAX_CHARGES, x, y); }, 400,
                      100, [&](int x, int y) { plotted += x + y; });
        if (steps != EQUIPOTENTIAL_MAX_STEPS) state.SkipWithError("walk ended early");
        benchmark::DoNotOptimize(plotted);
    }
}
BENCHMARK(BM_WalkEquipotentialReference)->Unit(benchmark::kMillisecond);

}  // namespace
