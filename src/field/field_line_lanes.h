#pragma once
// The field-line trace of field_line.h with the four potential samples of each step evaluated
// together, one vector lane each. It makes the same steps, draws the same segments and ends
// where TraceFieldLinePass over GlobalPotential ends.

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/numbers.h"
#include "base/worker_pool.h"
#include "field/field_line.h"
#include "field/potential_lanes.h"

// The near-charge test of a pass over every charge at once: a position is near a charge when it
// lies within 5 pixels of it on both axes and on neither its row nor its column.
//
// The distances are taken in single precision, four charges a vector: |x - xk| rounded once to
// single precision is what the trace's double difference rounded to single precision gives,
// as a single-precision difference formed in double and rounded once is exact.
class NearChargeTest {
public:
    NearChargeTest(const ladunek* charges, int count);
    bool Near(float x, float y) const;

private:
    std::vector<float> x_, y_;  // padded to whole vectors with charges nothing comes near
};

// Where a pass starts and which way it goes (s = +1 forward, -1 backward).
struct FieldLinePassStart {
    float x, y, s;
};

// Traces passes side by side: passes[i] into segments[i] (appended) with its end in ends[i].
//
// Each pass makes exactly the steps TraceFieldLinePass over GlobalPotential makes. They run
// together so that each round's potential samples, of every pass at once, fill whole vectors;
// and as a pass moves one pixel a step, most of its samples are pixels it sampled a few steps
// before, which it keeps, so that only about one sample a step is computed anew.
void TraceFieldLinePassesLanes(const ChargeLanes& lanes, const NearChargeTest& near,
                               const FieldLinePassStart* passes, int n, FieldLinePath* segments,
                               FieldLinePass* ends);

// Groups of lines traced ahead of the drawing at most, per thread of the pool (and never fewer
// than four threads' worth), which bounds the points waiting to be drawn while every thread
// can go on past a long line; and lines traced side by side in one group.
constexpr int FIELD_LINE_GROUPS_AHEAD = 4;
constexpr int FIELD_LINE_GROUP = 16;

// The line through (x0, y0) with its two passes traced side by side, on the calling thread (a
// second thread gains nothing here: the longer pass takes as long alone, and the two together
// fill the vector lanes better); then draw(forward, backward) with each pass's segments in the
// order the trace makes them. Returns the ends, as TraceFieldLine does.
template <class Draw>
FieldLine TraceFieldLineInOrder(const ladunek* charges, int count, float x0, float y0,
                                Draw&& draw) {
    const ChargeLanes lanes(charges, count);
    const NearChargeTest near(charges, count);
    const FieldLinePassStart passes[2] = {{x0, y0, 1.0f}, {x0, y0, -1.0f}};
    FieldLinePath segments[2];
    FieldLinePass ends[2];
    TraceFieldLinePassesLanes(lanes, near, passes, 2, segments, ends);
    draw(static_cast<const FieldLinePath&>(segments[0]),
         static_cast<const FieldLinePath&>(segments[1]));
    return {ends[0], ends[1]};
}

// The lines through starts[0] .. starts[n - 1] (canvas coordinates), each traced both ways,
// in groups on the worker pool; draw(forward, backward) is called on the calling thread for
// each line in order, with the segments of its two passes.
template <class Draw>
void TraceFieldLinesInOrder(const ladunek* charges, int count, const FieldLineStart* starts, int n,
                            Draw&& draw) {
    const ChargeLanes lanes(charges, count);
    const NearChargeTest near(charges, count);
    const int lines = n > 0 ? n : 0;
    const int groups = (lines + FIELD_LINE_GROUP - 1) / FIELD_LINE_GROUP;
    // Both passes of each line: the forward pass at 2 k, the backward one at 2 k + 1.
    std::vector<FieldLinePath> traced(2 * static_cast<size_t>(lines));
    poltrax::WorkerPool& pool = poltrax::WorkerPool::Shared();
    const int threads = pool.Threads() > 4 ? pool.Threads() : 4;
    pool.RunInOrder(
        groups, FIELD_LINE_GROUPS_AHEAD * threads,
        [&](int g) {
            const int first = g * FIELD_LINE_GROUP;
            const int last = first + FIELD_LINE_GROUP < lines ? first + FIELD_LINE_GROUP : lines;
            FieldLinePassStart passes[2 * FIELD_LINE_GROUP];
            FieldLinePass ends[2 * FIELD_LINE_GROUP];
            for (int k = first; k < last; ++k) {
                passes[2 * (k - first)] = {starts[k].x, starts[k].y, 1.0f};
                passes[2 * (k - first) + 1] = {starts[k].x, starts[k].y, -1.0f};
            }
            TraceFieldLinePassesLanes(lanes, near, passes, 2 * (last - first), &traced[2 * first],
                                      ends);
        },
        [&](int g) {
            const int first = g * FIELD_LINE_GROUP;
            const int last = first + FIELD_LINE_GROUP < lines ? first + FIELD_LINE_GROUP : lines;
            for (int k = first; k < last; ++k) {
                draw(static_cast<const FieldLinePath&>(traced[2 * k]),
                     static_cast<const FieldLinePath&>(traced[2 * k + 1]));
                FieldLinePath().swap(traced[2 * k]);
                FieldLinePath().swap(traced[2 * k + 1]);
            }
        });
}
