#pragma once

// Any thread: pure functions over pixel values and rows.

#include "video/imagen/ColorRGBA.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvela::img {

// One pixel while the pipeline computes: four floats in memory order B, G, R, A,
// premultiplied, 1 = full. Values may leave 0…1 between operations (headroom); they are
// clamped only when stored as 8 bits. A GCC/Clang vector, so arithmetic is lane-wise.
using Px = float __attribute__((vector_size(16)));

inline constexpr int canalB = 0, canalG = 1, canalR = 2, canalA = 3;

inline Px px(float b, float g, float r, float a) {
    return Px{b, g, r, a};
}
inline Px pxUniforme(float v) {
    return Px{v, v, v, v};
}
inline Px alfa(Px p) {
    return pxUniforme(p[canalA]);
}

// Lane-wise min and max; a NaN lane becomes the second argument of maximo.
inline Px maximo(Px a, Px b) {
    return a > b ? a : b;
}
inline Px minimo(Px a, Px b) {
    return a < b ? a : b;
}

// Lane-wise square root, correctly rounded as std::sqrt.
inline Px raiz(Px v) {
#if defined(__SSE2__)
    return Px(_mm_sqrt_ps(__m128(v)));
#else
    return Px{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Lane-wise floor, as std::floor: values of magnitude 2²³ and above are whole already and
// pass unchanged, as do NaN and infinities.
inline Px piso(Px v) {
#if defined(__SSE2__)
    const __m128 x = __m128(v);
    const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
    const __m128 f = _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, x), _mm_set1_ps(1.0f)));
    const __m128 magnitud = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
    const __m128 pequeno = _mm_cmplt_ps(magnitud, _mm_set1_ps(8388608.0f));
    return Px(_mm_or_ps(_mm_and_ps(pequeno, f), _mm_andnot_ps(pequeno, x)));
#else
    return Px{std::floor(v[0]), std::floor(v[1]), std::floor(v[2]), std::floor(v[3])};
#endif
}

// 8-bit ↔ float conversions. Storing clamps each component to 0…1 (NaN gives 0) and rounds
// halves up: value = ⌊255·v + ½⌋.
#if defined(__SSE2__)
inline Px desde8(const uint8_t* p) {
    int32_t w;
    std::memcpy(&w, p, 4);
    const __m128i z = _mm_setzero_si128();
    const __m128i v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(w), z), z);
    return Px(_mm_mul_ps(_mm_cvtepi32_ps(v), _mm_set1_ps(1.0f / 255.0f)));
}

// Values above 2 are capped before converting so that they cannot overflow; the rest of
// the clamping is the saturation of the packing instructions (a negative value or NaN
// converts to 0 or to the most negative integer, both packed to 0).
inline __m128i a32(Px v) {
    const __m128 x = _mm_min_ps(__m128(v), _mm_set1_ps(2.0f));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
}

inline void a8(Px v, uint8_t* p) {
    const __m128i i = a32(v);
    const __m128i b = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    const int32_t w = _mm_cvtsi128_si32(b);
    std::memcpy(p, &w, 4);
}

// n pixels of 8-bit BGRA to floats.
inline void filaDesde8(const uint8_t* p, int n, Px* out) {
    const __m128i z = _mm_setzero_si128();
    const __m128 k = _mm_set1_ps(1.0f / 255.0f);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * i));
        const __m128i lo = _mm_unpacklo_epi8(v, z), hi = _mm_unpackhi_epi8(v, z);
        out[i] = Px(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z)), k));
        out[i + 1] = Px(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z)), k));
        out[i + 2] = Px(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z)), k));
        out[i + 3] = Px(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z)), k));
    }
    for (; i < n; ++i)
        out[i] = desde8(p + 4 * i);
}

// n float pixels to 8-bit BGRA.
inline void filaA8(const Px* in, int n, uint8_t* p) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_packs_epi32(a32(in[i]), a32(in[i + 1]));
        const __m128i b = _mm_packs_epi32(a32(in[i + 2]), a32(in[i + 3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * i), _mm_packus_epi16(a, b));
    }
    for (; i < n; ++i)
        a8(in[i], p + 4 * i);
}
#else
inline Px desde8(const uint8_t* p) {
    return Px{float(p[0]), float(p[1]), float(p[2]), float(p[3])} * (1.0f / 255.0f);
}
inline void a8(Px v, uint8_t* p) {
    for (int c = 0; c < 4; ++c) {
        float x = v[c] > 0.0f ? v[c] : 0.0f;
        x = x < 1.0f ? x : 1.0f;
        p[c] = uint8_t(int(x * 255.0f + 0.5f));
    }
}
inline void filaDesde8(const uint8_t* p, int n, Px* out) {
    for (int i = 0; i < n; ++i)
        out[i] = desde8(p + 4 * i);
}
inline void filaA8(const Px* in, int n, uint8_t* p) {
    for (int i = 0; i < n; ++i)
        a8(in[i], p + 4 * i);
}
#endif

// Unpremultiplied colour of a premultiplied pixel (alpha kept; alpha 0 gives 0).
inline Px despremultiplicar(Px p) {
    const float a = p[canalA];
    if (a == 0.0f) return Px{};
    const float k = 1.0f / a;
    return Px{p[canalB] * k, p[canalG] * k, p[canalR] * k, a};
}
inline Px premultiplicar(Px c) {
    const float a = c[canalA];
    return Px{c[canalB] * a, c[canalG] * a, c[canalR] * a, a};
}

// A filter's colour parameter as a pipeline value.
inline Px premultiplicado(const ColorRGBA& c) {
    const float a = float(c.a);
    return Px{float(c.b) * a, float(c.g) * a, float(c.r) * a, a};
}
inline bool enRango(Px c) {
    for (int k = 0; k < 4; ++k)
        if (!(c[k] >= 0.0f && c[k] <= 1.0f)) return false;
    return true;
}

} // namespace tarvela::img
