#include "field/potential.h"

#include "field/potential_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define POLTRAX_POTENTIAL_AVX2 1
#endif

namespace {

// One charge after another, exactly as ladunek::GetV and the running sum define it.
float SumFrom(const ladunek* charges, int from, int count, float px, float py, float sum) {
    for (int i = from; i < count; ++i)
        sum = static_cast<float>(static_cast<double>(charges[i].GetV(px, py)) + sum);
    return sum;
}

#ifdef POLTRAX_POTENTIAL_AVX2
// Four charges at a time: the same roundings in the same places as GetV (offsets rounded to
// single precision, squares, sum, square root and quotient in double, the quotient rounded to
// single precision), as every one of these operations is correctly rounded in either form.
// Only the running sum is serial, and it is added in table order as before; a single-precision
// addition gives the same bits as the sum formed in double and then rounded.
__attribute__((target("avx2"))) float SumAvx2(const ladunek* charges, int count, float px,
                                              float py) {
    const __m256d x = _mm256_set1_pd(px);
    const __m256d y = _mm256_set1_pd(py);
    const __m256d own_factor = _mm256_set1_pd(SELF_TERM_FACTOR);
    const __m256d zero = _mm256_setzero_pd();
    alignas(16) float v[4];
    float sum = 0.0f;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const ladunek* c = charges + i;
        const __m256d cx = _mm256_set_pd(c[3].x, c[2].x, c[1].x, c[0].x);
        const __m256d cy = _mm256_set_pd(c[3].y, c[2].y, c[1].y, c[0].y);
        const __m256d q = _mm256_set_pd(c[3].q, c[2].q, c[1].q, c[0].q);
        const __m256d dx = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_sub_pd(x, cx)));
        const __m256d dy = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_sub_pd(y, cy)));
        const __m256d r2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
        const __m256d far = _mm256_div_pd(q, _mm256_sqrt_pd(r2));
        const __m256d own = _mm256_mul_pd(q, own_factor);
        const __m256d at_charge =
            _mm256_and_pd(_mm256_cmp_pd(dx, zero, _CMP_EQ_OQ), _mm256_cmp_pd(dy, zero, _CMP_EQ_OQ));
        _mm_store_ps(v, _mm256_cvtpd_ps(_mm256_blendv_pd(far, own, at_charge)));
        sum = v[0] + sum;
        sum = v[1] + sum;
        sum = v[2] + sum;
        sum = v[3] + sum;
    }
    return SumFrom(charges, i, count, px, py, sum);
}
#endif

}  // namespace

float GlobalPotential(const ladunek* charges, int count, int x, int y) {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
#ifdef POLTRAX_POTENTIAL_AVX2
    if (count >= 4 && HavePotentialLanes(PotentialLanes::Avx2))
        return SumAvx2(charges, count, px, py);
#endif
    return SumFrom(charges, 0, count, px, py, 0.0f);
}
