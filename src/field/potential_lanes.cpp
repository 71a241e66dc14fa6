#include "field/potential_lanes.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#define POLTRAX_LANES_X86 1
#endif

// Why each lane gives GlobalPotential's float exactly: a lane goes through the charges in table
// order and does, per charge, what ladunek::GetV does, in the same precision: the pixel made a
// float, the offsets formed in double and rounded to float, their squares and sum in double,
// the square root and the quotient in double, the quotient rounded to float. Each of these
// operations is correctly rounded in its vector form as in its scalar form, so the lanes meet
// the same values. The running sum is a float addition per charge, which rounds exactly as the
// double sum rounded back to float does.
//
// The own-pixel test is made on the sum of squares: the offsets are whole numbers (a float made
// from an integer difference), so the sum is 0 exactly when both offsets are 0, and at least 1
// otherwise. The quotient computed there (q / 0) is thrown away.

namespace {

using Charge = ChargeLanes::Charge;

// Points a group of vectors holds at most: two vectors of the widest form.
constexpr int MAX_GROUP = 16;

void PortableGroup(const Charge* c, int count, const std::int32_t* xs, const std::int32_t* ys,
                   int n, float* out) {
    double px[MAX_GROUP], py[MAX_GROUP];
    float sum[MAX_GROUP];
    for (int k = 0; k < n; ++k) {
        px[k] = static_cast<float>(xs[k]);
        py[k] = static_cast<float>(ys[k]);
        sum[k] = 0.0f;
    }
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < n; ++k) {
            const double dx = static_cast<float>(px[k] - c[i].x);
            const double dy = static_cast<float>(py[k] - c[i].y);
            const double r2 = dx * dx + dy * dy;
            const float v = r2 == 0.0 ? static_cast<float>(c[i].own)
                                      : static_cast<float>(c[i].q / std::sqrt(r2));
            sum[k] = v + sum[k];
        }
    }
    std::copy(sum, sum + n, out);
}

void Portable(const Charge* c, int count, const std::int32_t* xs, const std::int32_t* ys, int n,
              float* out) {
    for (int k = 0; k < n; k += MAX_GROUP)
        PortableGroup(c, count, xs + k, ys + k, std::min(MAX_GROUP, n - k), out + k);
}

#ifdef POLTRAX_LANES_X86

// Each form has a group of V vectors (V = 1 or 2), W points a vector, and all of the group's
// points are real; Drive below pads the last group.

template <int V, bool Small>
void Sse2Group(const Charge* c, int count, const std::int32_t* xs, const std::int32_t* ys,
               float* out) {
    __m128d px[V], py[V];
    __m128 sum[V];
    for (int v = 0; v < V; ++v) {
        px[v] = _mm_cvtps_pd(
            _mm_cvtepi32_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(xs + 2 * v))));
        py[v] = _mm_cvtps_pd(
            _mm_cvtepi32_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ys + 2 * v))));
        sum[v] = _mm_setzero_ps();
    }
    const __m128d zero = _mm_setzero_pd();
    for (int i = 0; i < count; ++i) {
        const __m128d cx = _mm_set1_pd(c[i].x), cy = _mm_set1_pd(c[i].y);
        const __m128d q = _mm_set1_pd(c[i].q), own = _mm_set1_pd(c[i].own);
        for (int v = 0; v < V; ++v) {
            __m128d dx = _mm_sub_pd(px[v], cx), dy = _mm_sub_pd(py[v], cy);
            if (!Small) {
                dx = _mm_cvtps_pd(_mm_cvtpd_ps(dx));
                dy = _mm_cvtps_pd(_mm_cvtpd_ps(dy));
            }
            const __m128d r2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
            const __m128d far = _mm_div_pd(q, _mm_sqrt_pd(r2));
            const __m128d at = _mm_cmpeq_pd(r2, zero);
            const __m128d term = _mm_or_pd(_mm_and_pd(at, own), _mm_andnot_pd(at, far));
            sum[v] = _mm_add_ps(_mm_cvtpd_ps(term), sum[v]);
        }
    }
    for (int v = 0; v < V; ++v) _mm_storel_pi(reinterpret_cast<__m64*>(out + 2 * v), sum[v]);
}

template <int V, bool Small>
__attribute__((target("avx2"))) void Avx2Group(const Charge* c, int count, const std::int32_t* xs,
                                               const std::int32_t* ys, float* out) {
    __m256d px[V], py[V];
    __m128 sum[V];
    for (int v = 0; v < V; ++v) {
        px[v] = _mm256_cvtps_pd(
            _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(xs + 4 * v))));
        py[v] = _mm256_cvtps_pd(
            _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ys + 4 * v))));
        sum[v] = _mm_setzero_ps();
    }
    const __m256d zero = _mm256_setzero_pd();
    for (int i = 0; i < count; ++i) {
        const __m256d cx = _mm256_set1_pd(c[i].x), cy = _mm256_set1_pd(c[i].y);
        const __m256d q = _mm256_set1_pd(c[i].q), own = _mm256_set1_pd(c[i].own);
        for (int v = 0; v < V; ++v) {
            __m256d dx = _mm256_sub_pd(px[v], cx), dy = _mm256_sub_pd(py[v], cy);
            if (!Small) {
                dx = _mm256_cvtps_pd(_mm256_cvtpd_ps(dx));
                dy = _mm256_cvtps_pd(_mm256_cvtpd_ps(dy));
            }
            const __m256d r2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
            const __m256d far = _mm256_div_pd(q, _mm256_sqrt_pd(r2));
            const __m256d term = _mm256_blendv_pd(far, own, _mm256_cmp_pd(r2, zero, _CMP_EQ_OQ));
            sum[v] = _mm_add_ps(_mm256_cvtpd_ps(term), sum[v]);
        }
    }
    for (int v = 0; v < V; ++v) _mm_storeu_ps(out + 4 * v, sum[v]);
}

// The masked forms with every lane selected: the plain ones merge into an undefined vector,
// which this compiler's headers warn about.
constexpr __mmask8 ALL8 = 0xFF;

template <int V, bool Small>
__attribute__((target("avx512f"))) void Avx512Group(const Charge* c, int count,
                                                    const std::int32_t* xs, const std::int32_t* ys,
                                                    float* out) {
    __m512d px[V], py[V];
    __m256 sum[V];
    for (int v = 0; v < V; ++v) {
        px[v] = _mm512_maskz_cvtps_pd(
            ALL8,
            _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + 8 * v))));
        py[v] = _mm512_maskz_cvtps_pd(
            ALL8,
            _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys + 8 * v))));
        sum[v] = _mm256_setzero_ps();
    }
    const __m512d zero = _mm512_setzero_pd();
    for (int i = 0; i < count; ++i) {
        const __m512d cx = _mm512_set1_pd(c[i].x), cy = _mm512_set1_pd(c[i].y);
        const __m512d q = _mm512_set1_pd(c[i].q), own = _mm512_set1_pd(c[i].own);
        for (int v = 0; v < V; ++v) {
            __m512d dx = _mm512_sub_pd(px[v], cx), dy = _mm512_sub_pd(py[v], cy);
            if (!Small) {
                dx = _mm512_maskz_cvtps_pd(ALL8, _mm512_maskz_cvtpd_ps(ALL8, dx));
                dy = _mm512_maskz_cvtps_pd(ALL8, _mm512_maskz_cvtpd_ps(ALL8, dy));
            }
            const __m512d r2 = _mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy));
            const __m512d far = _mm512_div_pd(q, _mm512_maskz_sqrt_pd(ALL8, r2));
            const __m512d term =
                _mm512_mask_blend_pd(_mm512_cmp_pd_mask(r2, zero, _CMP_EQ_OQ), far, own);
            sum[v] = _mm256_add_ps(_mm512_maskz_cvtpd_ps(ALL8, term), sum[v]);
        }
    }
    for (int v = 0; v < V; ++v) _mm256_storeu_ps(out + 8 * v, sum[v]);
}

using GroupFunction = void (*)(const Charge*, int, const std::int32_t*, const std::int32_t*,
                               float*);

// The points of a call are small when every coordinate lies within 2^23 of 0: then the pixel
// as a float and its offsets from the charges (within 2^24) are whole numbers a float holds
// exactly, and rounding the offsets to single precision can be left out.
bool SmallPoints(const std::int32_t* xs, const std::int32_t* ys, int n) {
    constexpr std::int32_t LIMIT = 1 << 23;
    bool small = true;
    for (int k = 0; k < n; ++k)
        small &= xs[k] >= -LIMIT && xs[k] <= LIMIT && ys[k] >= -LIMIT && ys[k] <= LIMIT;
    return small;
}

// Whole groups of two vectors; then of the rest, a whole vector if there is one, and what is
// left as one vector with its unused lanes filled with the last point, or, for a single point,
// on its own (a scalar square root and division cost no more than a vector's).
template <int W, GroupFunction One, GroupFunction Two>
void DriveGroups(const Charge* c, int count, const std::int32_t* xs, const std::int32_t* ys, int n,
                 float* out) {
    int k = 0;
    for (; k + 2 * W <= n; k += 2 * W) Two(c, count, xs + k, ys + k, out + k);
    if (k + W <= n) {
        One(c, count, xs + k, ys + k, out + k);
        k += W;
    }
    const int rest = n - k;
    if (rest <= 0) return;
    if (rest == 1) return PortableGroup(c, count, xs + k, ys + k, 1, out + k);
    std::int32_t px[W], py[W];
    float result[W];
    for (int j = 0; j < W; ++j) {
        px[j] = xs[k + std::min(j, rest - 1)];
        py[j] = ys[k + std::min(j, rest - 1)];
    }
    One(c, count, px, py, result);
    std::copy(result, result + rest, out + k);
}

// A form's groups of one and two vectors, for small points or any.
template <int V, bool Small>
struct Sse2 {
    static void Run(const Charge* c, int count, const std::int32_t* xs, const std::int32_t* ys,
                    float* out) {
        Sse2Group<V, Small>(c, count, xs, ys, out);
    }
};
template <int V, bool Small>
struct Avx2 {
    static void Run(const Charge* c, int count, const std::int32_t* xs, const std::int32_t* ys,
                    float* out) {
        Avx2Group<V, Small>(c, count, xs, ys, out);
    }
};
template <int V, bool Small>
struct Avx512 {
    static void Run(const Charge* c, int count, const std::int32_t* xs, const std::int32_t* ys,
                    float* out) {
        Avx512Group<V, Small>(c, count, xs, ys, out);
    }
};

template <int W, template <int, bool> class Form>
void Drive(const Charge* c, int count, const std::int32_t* xs, const std::int32_t* ys, int n,
           float* out) {
    if (SmallPoints(xs, ys, n))
        DriveGroups<W, Form<1, true>::Run, Form<2, true>::Run>(c, count, xs, ys, n, out);
    else
        DriveGroups<W, Form<1, false>::Run, Form<2, false>::Run>(c, count, xs, ys, n, out);
}

#endif  // POLTRAX_LANES_X86

}  // namespace

bool HavePotentialLanes(PotentialLanes lanes) {
    switch (lanes) {
        case PotentialLanes::Portable: return true;
#ifdef POLTRAX_LANES_X86
        case PotentialLanes::Sse2: return true;
        case PotentialLanes::Avx2: {
            static const bool have = __builtin_cpu_supports("avx2");
            return have;
        }
        case PotentialLanes::Avx512: {
            static const bool have = __builtin_cpu_supports("avx512f");
            return have;
        }
#endif
        default: return false;
    }
}

PotentialLanes BestPotentialLanes() {
    static const PotentialLanes best = [] {
        for (PotentialLanes lanes :
             {PotentialLanes::Avx512, PotentialLanes::Avx2, PotentialLanes::Sse2})
            if (HavePotentialLanes(lanes)) return lanes;
        return PotentialLanes::Portable;
    }();
    return best;
}

const char* PotentialLanesName(PotentialLanes lanes) {
    switch (lanes) {
        case PotentialLanes::Portable: return "portable";
        case PotentialLanes::Sse2: return "sse2";
        case PotentialLanes::Avx2: return "avx2";
        case PotentialLanes::Avx512: return "avx512";
    }
    return "?";
}

ChargeLanes::ChargeLanes(const ladunek* charges, int count) {
    size_ = count > 0 ? count : 0;
    Charge* out = inline_;
    if (size_ > MAX_CHARGES) {
        heap_.resize(size_);
        out = heap_.data();
    }
    for (int i = 0; i < size_; ++i) {
        const ladunek& c = charges[i];
        out[i] = {static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.q),
                  c.q * SELF_TERM_FACTOR};
    }
    data_ = out;
}

void GlobalPotentials(PotentialLanes lanes, const ChargeLanes& charges, const std::int32_t* xs,
                      const std::int32_t* ys, int n, float* out) {
    const Charge* c = charges.data();
    const int count = charges.size();
    switch (lanes) {
#ifdef POLTRAX_LANES_X86
        case PotentialLanes::Sse2: return Drive<2, Sse2>(c, count, xs, ys, n, out);
        case PotentialLanes::Avx2: return Drive<4, Avx2>(c, count, xs, ys, n, out);
        case PotentialLanes::Avx512: {
            // Fewer points than a whole vector go to the four-lane form, which every processor with
            // these instructions has: a wide square root and division takes longer to finish than
            // a narrow one, and a walk step or a pointer move waits on its few points.
            const int whole = n - n % 8;
            if (whole > 0) Drive<8, Avx512>(c, count, xs, ys, whole, out);
            if (whole < n) Drive<4, Avx2>(c, count, xs + whole, ys + whole, n - whole, out + whole);
            return;
        }
#endif
        default: return Portable(c, count, xs, ys, n, out);
    }
}

void GlobalPotentials(const ChargeLanes& charges, const std::int32_t* xs, const std::int32_t* ys,
                      int n, float* out) {
    GlobalPotentials(BestPotentialLanes(), charges, xs, ys, n, out);
}
