// The field probe (five potentials) and the test-charge arrow (four potentials and the head)
// over a full table of charges, each beside a plain reference computing the same in the run.

#include <benchmark/benchmark.h>

#include <cmath>

#include "field/arrow_geometry.h"
#include "field/ladunek.h"
#include "field/potential.h"
#include "field/probe.h"

namespace {

// Fifty charges scattered over x 40..759 and y 60..739. Signs alternate and magnitudes cycle 1 to
// 5, so the charges sum to zero. For i = 7: x = 40 + 679 = 719, y = 60 + 371 = 431, charge -3.
struct Table {
    ladunek q[MAX_CHARGES];
    Table() {
        for (int i = 0; i < MAX_CHARGES; ++i)
            q[i].Set(40 + (i * 97) % 720, 60 + (i * 53) % 680, (i % 2 ? -1 : 1) * (1 + i % 5));
    }
};

// Built on the first call and then shared, so every benchmark here works on the same charges.
const Table& Charges() {
    static const Table table;
    return table;
}

// The sum as written down, one charge after another.
float PlainPotential(const ladunek* q, int n, int x, int y) {
    // The running sum is rounded to float after each charge, so the order of the charges can
    // change the last bits.
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float dx = static_cast<float>(static_cast<double>(x) - q[i].x);
        const float dy = static_cast<float>(static_cast<double>(y) - q[i].y);
        // A charge exactly on the sampled pixel has distance zero; it adds 0.71 q in place of a
        // division by zero.
        const float v =
            dx == 0.0f && dy == 0.0f
                ? static_cast<float>(q[i].q * 0.71)
                : static_cast<float>(q[i].q / std::sqrt(static_cast<double>(dx) * dx +
                                                        static_cast<double>(dy) * dy));
        sum = static_cast<float>(static_cast<double>(v) + sum);
    }
    return sum;
}

// The probe written out plainly, its sample columns and rows taken by hand (the points used
// lie right of and below column and row 0).
ProbeReading PlainProbe(const ladunek* q, int n, int cx, int cy) {
    // A float constant widened to double: the products below are taken in double but keep the
    // float's rounding of 0.144.
    const double pi_ep = 0.144f;
    ProbeReading r;
    r.V = static_cast<float>(pi_ep * PlainPotential(q, n, cx, cy));
    // The potential one column left minus the potential here. Ey below negates the same difference
    // taken one row up, so it is positive when the potential falls towards the top of the screen.
    r.Ex = static_cast<float>(pi_ep * (double{PlainPotential(q, n, cx - 1, cy)} -
                                       PlainPotential(q, n, cx, cy)));
    r.Ey = static_cast<float>(-pi_ep * (double{PlainPotential(q, n, cx, cy - 1)} -
                                        PlainPotential(q, n, cx, cy)));
    // Taken from the components already rounded to float.
    r.E = static_cast<float>(std::sqrt(double{r.Ex} * r.Ex + double{r.Ey} * r.Ey));
    return r;
}

void BM_Probe(benchmark::State& state) {
    const Table& t = Charges();
    auto V = [&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); };
    int x = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProbeField(V, 100 + x, 333));
        // The mask keeps x in 0..511 and the step of 7 is odd, so all 512 columns come up before
        // one repeats: 1, 8, ... 505, then 0.
        x = (x + 7) & 511;
    }
}
BENCHMARK(BM_Probe);

void BM_ProbeReference(benchmark::State& state) {
    const Table& t = Charges();
    int x = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainProbe(t.q, MAX_CHARGES, 100 + x, 333));
        x = (x + 7) & 511;
    }
}
BENCHMARK(BM_ProbeReference);

void BM_TestChargeArrow(benchmark::State& state) {
    const Table& t = Charges();
    auto V = [&](int x, int y) { return GlobalPotential(t.q, MAX_CHARGES, x, y); };
    int x = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TestChargeArrow(V, 100 + x, 333, 50 + x, 183));
        x = (x + 7) & 511;
    }
}
BENCHMARK(BM_TestChargeArrow);

void BM_TestChargeArrowReference(benchmark::State& state) {
    const Table& t = Charges();
    int x = 1;
    for (auto _ : state) {
        const int cx = 100 + x, cy = 333;
        FieldDifference f;
        // Raw differences, without the probe's 0.144 factor or its sign change in y. The centre is
        // summed twice to make up the four potentials.
        f.x = static_cast<float>(double{PlainPotential(t.q, MAX_CHARGES, cx - 1, cy)} -
                                 PlainPotential(t.q, MAX_CHARGES, cx, cy));
        f.y = static_cast<float>(double{PlainPotential(t.q, MAX_CHARGES, cx, cy - 1)} -
                                 PlainPotential(t.q, MAX_CHARGES, cx, cy));
        // The head comes from the library's own ArrowGeometry, so only the potentials are computed
        // plainly here.
        benchmark::DoNotOptimize(ArrowGeometry(f, 50 + x, 183));
        x = (x + 7) & 511;
    }
}
BENCHMARK(BM_TestChargeArrowReference);

}  // namespace
