#include "field/field_line_lanes.h"

#include <cmath>
#include <cstdint>

#include "base/numbers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr int WIDTH = 4;
// Far enough from any position a pass can reach that it is never near.
constexpr float NOWHERE = 1.0e30f;
}  // namespace

NearChargeTest::NearChargeTest(const ladunek* charges, int count) {
    const int n = count > 0 ? count : 0;
    const int padded = (n + WIDTH - 1) / WIDTH * WIDTH;
    x_.assign(padded, NOWHERE);
    y_.assign(padded, NOWHERE);
    for (int k = 0; k < n; ++k) {
        x_[k] = charges[k].x;
        y_[k] = charges[k].y;
    }
}

bool NearChargeTest::Near(float x, float y) const {
#if defined(__SSE2__)
    const __m128 px = _mm_set1_ps(x), py = _mm_set1_ps(y);
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 limit = _mm_set1_ps(FIELD_LINE_NEAR_CHARGE);
    __m128 near = _mm_setzero_ps();
    for (size_t k = 0; k < x_.size(); k += WIDTH) {
        const __m128 ax = _mm_andnot_ps(sign, _mm_sub_ps(px, _mm_loadu_ps(&x_[k])));
        const __m128 ay = _mm_andnot_ps(sign, _mm_sub_ps(py, _mm_loadu_ps(&y_[k])));
        const __m128 inside = _mm_and_ps(_mm_cmplt_ps(ax, limit), _mm_cmplt_ps(ay, limit));
        const __m128 off_lines = _mm_and_ps(_mm_cmpneq_ps(ax, zero), _mm_cmpneq_ps(ay, zero));
        near = _mm_or_ps(near, _mm_and_ps(inside, off_lines));
    }
    return _mm_movemask_ps(near) != 0;
#else
    for (size_t k = 0; k < x_.size(); ++k) {
        const float ax = std::fabs(x - x_[k]), ay = std::fabs(y - y_[k]);
        if (ax != 0.0f && ay != 0.0f && ax < FIELD_LINE_NEAR_CHARGE && ay < FIELD_LINE_NEAR_CHARGE)
            return true;
    }
    return false;
#endif
}

namespace {

constexpr float H = 0.5f;
constexpr float LIMIT = static_cast<float>(CANVAS_SIDE);
constexpr float MAX_COUNT = static_cast<float>(FIELD_LINE_MAX_STEPS);
// Passes traced side by side.
constexpr int SLOTS = 8;
// Pixels a pass keeps from its recent steps.
constexpr int KEPT = 8;

// The pixel of a position: the single-precision value truncated toward zero.
std::int32_t Pixel(double value) {
    return poltrax::truncate_to<std::int32_t>(static_cast<float>(value));
}

// One pass in progress, with the step of TraceFieldLinePass cut in two: the pixels it samples,
// then what their potentials make of it.
struct Pass {
    int index = -1;  // in the caller's passes, -1 for an empty slot
    float x = 0.0f, y = 0.0f, s = 0.0f;
    float count = 0.0f;
    FieldLinePass end;
    FieldLinePath* segments = nullptr;
    // Pixels sampled lately and their potentials, the oldest overwritten first.
    std::int32_t kept_x[KEPT], kept_y[KEPT];
    float kept_v[KEPT];
    int kept = 0, next_kept = 0;

    void Start(int i, const FieldLinePassStart& start, FieldLinePath* out) {
        index = i;
        x = start.x;
        y = start.y;
        s = start.s;
        count = 0.0f;
        end = FieldLinePass{};
        segments = out;
        kept = next_kept = 0;
    }

    // Left, right, up and down of the position.
    void Samples(std::int32_t* xs, std::int32_t* ys) const {
        const std::int32_t px = Pixel(x), py = Pixel(y);
        xs[0] = Pixel(x - static_cast<double>(H));
        ys[0] = py;
        xs[1] = Pixel(x + static_cast<double>(H));
        ys[1] = py;
        xs[2] = px;
        ys[2] = Pixel(y - static_cast<double>(H));
        xs[3] = px;
        ys[3] = Pixel(y + static_cast<double>(H));
    }

    int Find(std::int32_t px, std::int32_t py) const {
        for (int k = 0; k < kept; ++k)
            if (kept_x[k] == px && kept_y[k] == py) return k;
        return -1;
    }

    void Keep(std::int32_t px, std::int32_t py, float v) {
        kept_x[next_kept] = px;
        kept_y[next_kept] = py;
        kept_v[next_kept] = v;
        next_kept = (next_kept + 1) % KEPT;
        if (kept < KEPT) ++kept;
    }

    // The rest of the step, from the potentials at the four samples; false once the pass ends.
    bool Step(const float* v, const NearChargeTest& near) {
        const float ex = static_cast<float>((static_cast<double>(v[0]) - v[1]) / (2.0 * H));
        const float ey = static_cast<float>((static_cast<double>(v[2]) - v[3]) / (2.0 * H));
        const float e = static_cast<float>(
            std::sqrt(static_cast<double>(ex) * ex + static_cast<double>(ey) * ey));
        bool stop = false;
        if (e == 0.0f) {
            count = MAX_COUNT;
        } else {
            const float dx = static_cast<float>(static_cast<double>(s) * ex / e);
            const float dy = static_cast<float>(static_cast<double>(s) * ey / e);
            const float nx = static_cast<float>(static_cast<double>(x) + dx);
            const float ny = static_cast<float>(static_cast<double>(y) + dy);
            AddFieldLineStep(*segments, Pixel(x), Pixel(y), Pixel(nx), Pixel(ny));
            x = nx;
            y = ny;
            ++end.steps;
            stop = near.Near(x, y);
            count = static_cast<float>(static_cast<double>(count) + 1.0);
        }
        return x < LIMIT && y < LIMIT && x != 0.0f && y != 0.0f && !stop && count < MAX_COUNT;
    }
};

}  // namespace

void TraceFieldLinePassesLanes(const ChargeLanes& lanes, const NearChargeTest& near,
                               const FieldLinePassStart* passes, int n, FieldLinePath* segments,
                               FieldLinePass* ends) {
    Pass slot[SLOTS];
    int started = 0, active = 0;
    for (; started < n && started < SLOTS; ++started, ++active)
        slot[started].Start(started, passes[started], &segments[started]);

    // Per round: each active pass's four samples, found among its kept pixels or asked for
    // (where[k] >= 0 the index of the asked pixel), then all asked pixels in one call.
    std::int32_t ask_x[4 * SLOTS], ask_y[4 * SLOTS];
    float asked[4 * SLOTS];
    std::int32_t sx[SLOTS][4], sy[SLOTS][4];
    float v[SLOTS][4];
    int where[SLOTS][4];
    while (active > 0) {
        int asks = 0;
        for (int i = 0; i < SLOTS; ++i) {
            Pass& p = slot[i];
            if (p.index < 0) continue;
            p.Samples(sx[i], sy[i]);
            for (int k = 0; k < 4; ++k) {
                const int found = p.Find(sx[i][k], sy[i][k]);
                if (found >= 0) {
                    where[i][k] = -1;
                    v[i][k] = p.kept_v[found];
                    continue;
                }
                // Two samples of a step may fall on one pixel: it is asked for once.
                int same = -1;
                for (int j = 0; j < k && same < 0; ++j)
                    if (where[i][j] >= 0 && sx[i][j] == sx[i][k] && sy[i][j] == sy[i][k]) same = j;
                if (same >= 0) {
                    where[i][k] = where[i][same];
                    continue;
                }
                ask_x[asks] = sx[i][k];
                ask_y[asks] = sy[i][k];
                where[i][k] = asks++;
            }
        }
        GlobalPotentials(lanes, ask_x, ask_y, asks, asked);
        for (int i = 0; i < SLOTS; ++i) {
            Pass& p = slot[i];
            if (p.index < 0) continue;
            for (int k = 0; k < 4; ++k) {
                if (where[i][k] < 0) continue;
                v[i][k] = asked[where[i][k]];
                // Keep each newly computed pixel once.
                bool first = true;
                for (int j = 0; j < k; ++j)
                    if (where[i][j] == where[i][k]) first = false;
                if (first) p.Keep(sx[i][k], sy[i][k], v[i][k]);
            }
            if (p.Step(v[i], near)) continue;
            p.end.x = p.x;
            p.end.y = p.y;
            ends[p.index] = p.end;
            p.index = -1;
            --active;
            if (started < n) {
                p.Start(started, passes[started], &segments[started]);
                ++started;
                ++active;
            }
        }
    }
}
