/*
 * Traces field lines so that a line joining two charges is drawn once, not once from each end.
 * Lines start from the charges of the sign with the larger total, and the angles at which they
 * arrive at charges of the other sign are recorded. Each of those charges then gets only the lines
 * it still lacks, started in the widest gaps between its arrivals. Tracing runs on the worker
 * pool, while all bookkeeping and drawing happen in order on the calling thread.
 */
#include "field/single_field_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/worker_pool.h"
#include "field/potential.h"

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// A charge with q = 0 is neither source nor sink, so it starts no lines and collects no arrivals.
bool IsSource(const ladunek& c, bool from_negative) { return from_negative ? c.q < 0 : c.q > 0; }
bool IsSink(const ladunek& c, bool from_negative) { return from_negative ? c.q > 0 : c.q < 0; }

// Traces lines[first ..] on the pool, handing each to consume on the calling thread in order.
void TraceAll(const ladunek* charges, int count, std::vector<SingleFieldLine>& lines,
              std::size_t first, const std::function<void(SingleFieldLine&)>& consume) {
    // Each job writes only to its own line, and consume runs on the calling thread, so neither
    // needs a lock. The vector passed as lines must not grow or shrink until the call returns,
    // because jobs hold references into it.
    const auto V = [charges, count](int x, int y) { return GlobalPotential(charges, count, x, y); };
    poltrax::WorkerPool::Shared().RunInOrder(
        static_cast<int>(lines.size() - first),
        [&](int i) {
            SingleFieldLine& line = lines[first + static_cast<std::size_t>(i)];
            line.end = TraceFieldLinePass(
                V, charges, count, line.start.x, line.start.y, line.s,
                [&line](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
                    AddFieldLineStep(line.path, x1, y1, x2, y2);
                });
            line.to = ChargeNear(charges, count, line.end.x, line.end.y);
        },
        [&](int i) { consume(lines[first + static_cast<std::size_t>(i)]); });
}

}  // namespace

// Compares the summed sizes of both signs, not the number of charges: 3, -1, -1 gives 3 against 2,
// so lines start from the positive one. A tie, or an empty table, also gives false.
bool SingleLinesFromNegative(const ladunek* charges, int count) {
    std::int64_t positive = 0, negative = 0;
    for (int k = 0; k < count; ++k)
        (charges[k].q > 0 ? positive : negative) += std::abs(charges[k].q);
    return negative > positive;
}

// Index of the closest charge whose distance is below FIELD_LINE_NEAR_CHARGE on both axes, or -1
// when there is none. A point exactly on a charge's row or column does not count as near it. On
// equal distances the lower index wins, as the comparison is strict.
int ChargeNear(const ladunek* charges, int count, float x, float y) {
    int nearest = -1;
    double best = 0;
    for (int k = 0; k < count; ++k) {
        const float ax = static_cast<float>(std::fabs(static_cast<double>(x) - charges[k].x));
        const float ay = static_cast<float>(std::fabs(static_cast<double>(y) - charges[k].y));
        if (ax == 0.0f || ay == 0.0f || ax >= FIELD_LINE_NEAR_CHARGE ||
            ay >= FIELD_LINE_NEAR_CHARGE)
            continue;
        const double d = static_cast<double>(ax) * ax + static_cast<double>(ay) * ay;
        if (nearest < 0 || d < best) {
            nearest = k;
            best = d;
        }
    }
    return nearest;
}

// Returns the new angles only, in radians and in the order chosen; taken is a private copy that
// can be sorted and extended. Each new angle halves the widest gap left at that moment. In
// degrees, 0, 90 and 200 with two missing: the gap of 160 after 200 gives 280, then the gap of 110
// after 90 gives 145.
std::vector<float> AnglesInWidestGaps(std::vector<float> taken, int missing) {
    std::vector<float> added;
    if (missing <= 0) return added;
    if (taken.empty()) {
        for (int j = 0; j < missing; ++j)
            added.push_back(static_cast<float>(j * kFullTurn / missing));
        return added;
    }
    std::sort(taken.begin(), taken.end());
    for (int n = 0; n < missing; ++n) {
        // The gap after taken[i] runs to the next angle, the last one round to the first.
        std::size_t widest = 0;
        double widest_size = -1;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const double next = i + 1 < taken.size() ? taken[i + 1] : taken[0] + kFullTurn;
            const double size = next - taken[i];
            if (size > widest_size) {
                widest = i;
                widest_size = size;
            }
        }
        double middle = taken[widest] + widest_size / 2;
        // The gap round the end can have its middle past a full turn: from 350 to 30 degrees it is
        // 370, brought back to 10.
        if (middle >= kFullTurn) middle -= kFullTurn;
        const float angle = static_cast<float>(middle);
        added.push_back(angle);
        // Inserting in sorted position keeps the gap scan valid for the next angle without another
        // sort.
        taken.insert(std::upper_bound(taken.begin(), taken.end(), angle), angle);
    }
    return added;
}

std::vector<SingleFieldLine> TraceSingleFieldLines(
    const ladunek* charges, int count,
    const std::function<void(const SingleFieldLine& line, int done, int total)>& draw) {
    const bool from_negative = SingleLinesFromNegative(charges, count);
    const float source_s = from_negative ? -1.0f : 1.0f;
    std::vector<SingleFieldLine> lines;
    int missing_total = 0;  // until the arrivals are known: every other-signed charge's lines
    for (int k = 0; k < count; ++k) {
        const std::int32_t n = FieldLinesAroundCharge(charges[k].q);
        if (IsSink(charges[k], from_negative)) missing_total += n;
        if (!IsSource(charges[k], from_negative)) continue;
        for (std::int32_t j = 0; j < n; ++j) {
            SingleFieldLine line;
            line.start = FieldLineStartAround(charges[k].x, charges[k].y, j, n);
            line.s = source_s;
            line.from = k;
            lines.push_back(std::move(line));
        }
    }
    int done = 0;
    // A first estimate that assumes no line arrives anywhere; it is replaced once the arrivals
    // have been counted.
    int total = static_cast<int>(lines.size()) + missing_total;
    // The arrivals' angles about each charge of the other sign.
    std::vector<std::vector<float>> taken(static_cast<std::size_t>(count));
    // atan2 gives -pi to pi, while the gap search works from 0 up to a full turn, so negative
    // angles are shifted: an offset of (5, -5) becomes 315 degrees rather than -45.
    const auto angle_about = [charges](int k, float x, float y) {
        double angle = std::atan2(static_cast<double>(y) - charges[k].y,
                                  static_cast<double>(x) - charges[k].x);
        return static_cast<float>(angle < 0 ? angle + kFullTurn : angle);
    };
    // This pass must finish before any gap is filled, since every arrival changes which angles are
    // free. A line ending near no charge, or near another source, is drawn but takes no angle.
    TraceAll(charges, count, lines, 0, [&](SingleFieldLine& line) {
        draw(line, ++done, total);
        if (line.to >= 0 && IsSink(charges[line.to], from_negative))
            taken[static_cast<std::size_t>(line.to)].push_back(
                angle_about(line.to, line.end.x, line.end.y));
    });
    missing_total = 0;
    for (int k = 0; k < count; ++k)
        if (IsSink(charges[k], from_negative))
            missing_total +=
                std::max(0, FieldLinesAroundCharge(charges[k].q) -
                                static_cast<int>(taken[static_cast<std::size_t>(k)].size()));
    total = done + missing_total;

    // The missing lines, charge after charge. A line from there that ends near a source would
    // be a source's line a second time: it is left out, its start counts as taken, and the
    // next widest gap is tried instead, a few rounds at most.
    constexpr int kRounds = 4;
    for (int k = 0; k < count; ++k) {
        if (!IsSink(charges[k], from_negative)) continue;
        std::vector<float>& angles_taken = taken[static_cast<std::size_t>(k)];
        int missing = FieldLinesAroundCharge(charges[k].q) - static_cast<int>(angles_taken.size());
        for (int round = 0; round < kRounds && missing > 0; ++round) {
            // Read before the new angles are stored below, so it can hold in the first round only;
            // missing is then the charge's full number of lines.
            const bool none_taken = angles_taken.empty();
            const std::vector<float> angles = AnglesInWidestGaps(angles_taken, missing);
            std::vector<SingleFieldLine> tried;
            for (std::size_t j = 0; j < angles.size(); ++j) {
                SingleFieldLine line;
                // With no arrival, exactly the automatic picture's starts.
                line.start = none_taken
                                 ? FieldLineStartAround(charges[k].x, charges[k].y,
                                                        static_cast<std::int32_t>(j), missing)
                                 : FieldLineStartAt(charges[k].x, charges[k].y, angles[j]);
                // These lines start at the other end, so they are traced with the opposite sign.
                line.s = -source_s;
                line.from = k;
                tried.push_back(std::move(line));
            }
            // Stored whatever becomes of the lines, so a rejected start is not tried again. With 3
            // missing and one rejected, the next round looks for a single angle among gaps already
            // split by all three.
            angles_taken.insert(angles_taken.end(), angles.begin(), angles.end());
            TraceAll(charges, count, tried, 0, [&](SingleFieldLine& line) {
                if (line.to >= 0 && IsSource(charges[line.to], from_negative)) return;
                --missing;
                draw(line, ++done, total);
                // Moved only after draw has seen it, which empties the entry in tried; draw should
                // not keep the reference it was given.
                lines.push_back(std::move(line));
            });
        }
        // Whatever could not be placed leaves the total.
        total -= missing;
    }
    return lines;
}
