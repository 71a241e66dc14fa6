#include "field/potential_map_lanes.h"

#include "field/potential_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace {

// Eight samples a vector with the very operations of MapLevel: the comparisons in single
// precision, the difference, product and quotient in double, and the quotient truncated
// toward zero with a not-a-number going to 0 and the ends held at 0 and 255, as truncate_to
// does.
__attribute__((target("avx512f"))) void MapLevelsAvx512(const float* samples, int count,
                                                        const MapScale& scale,
                                                        std::uint8_t* levels) {
    // (The masked forms with every lane set stand for the plain ones, which GCC 12 warns of.)
    constexpr __mmask8 ALL = 0xFF;
    // The comparisons of single-precision values give the same in double.
    const __m512d hi = _mm512_set1_pd(scale.hi), lo = _mm512_set1_pd(scale.lo);
    const __m512d span = _mm512_set1_pd(static_cast<double>(scale.hi) - scale.lo);
    const __m512d full = _mm512_set1_pd(255.0), zero = _mm512_setzero_pd();
    int j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m512d v = _mm512_maskz_cvtps_pd(ALL, _mm256_loadu_ps(samples + j));
        const __m512d q = _mm512_div_pd(_mm512_mul_pd(full, _mm512_sub_pd(v, lo)), span);
        // max(q, 0) is 0 for a quotient that is not a number, as the second operand is taken.
        __m512d held = _mm512_maskz_min_pd(ALL, _mm512_maskz_max_pd(ALL, q, zero), full);
        held = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(v, hi, _CMP_GT_OQ), held, full);
        held = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(v, lo, _CMP_LT_OQ), held, zero);
        alignas(32) std::int32_t out[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(out), _mm512_maskz_cvttpd_epi32(ALL, held));
        for (int k = 0; k < 8; ++k) levels[j + k] = static_cast<std::uint8_t>(out[k]);
    }
    MapLevels(samples + j, count - j, scale, levels + j);
}

}  // namespace
#endif

void MapLevelsLanes(const float* samples, int count, const MapScale& scale, std::uint8_t* levels) {
#if defined(__x86_64__)
    // A flat field has no quotient to form; its few samples take the one-sample rule.
    if (static_cast<double>(scale.hi) - scale.lo != 0.0 &&
        HavePotentialLanes(PotentialLanes::Avx512))
        return MapLevelsAvx512(samples, count, scale, levels);
#endif
    MapLevels(samples, count, scale, levels);
}
