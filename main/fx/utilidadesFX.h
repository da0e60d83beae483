#pragma once

// Any thread: pure functions shared by all effect code. Float and Double are used exactly
// where the effects' arithmetic expects them.

#include <cmath>
#include <cstdint>

namespace tarvela {

inline constexpr float fxDosPi = 6.2831855f;

// 0 for negatives and NaN, 1 above 1.
inline float fxClamp01(float x) {
    if (!(x >= 0)) return 0;
    return x > 1 ? 1 : x;
}

// Moves x towards objetivo by at most paso.
inline float fxAcercar(float x, float objetivo, float paso) {
    if (objetivo > x) return std::fmin(objetivo, x + paso);
    if (x > objetivo) return std::fmax(objetivo, x - paso);
    return x;
}

// Flushes denormal values to zero.
inline float fxSinDen(float x) {
    return (x + 1e-18f) - 1e-18f;
}

// Soft limiter: identity within ±1, approaching ±2 beyond.
inline float fxLimitar(float x) {
    const float a = std::fabs(x);
    if (a <= 1) return x;
    return std::copysign(2 - 1 / a, x);
}

// Saturator reaching exactly ±1 at ±3.
inline float fxSat(float x) {
    const float c = std::fmin(3.0f, std::fmax(-3.0f, x));
    return c * (27 + c * c) / (27 + 9 * c * c);
}

// Table index for a 0 ... 1 control over n entries.
inline int fxIndice(float x, int n) {
    const float t = static_cast<float>(n) * x;
    if (!(t >= 0)) return 0; // negatives and NaN
    if (t >= static_cast<float>(n)) return n - 1;
    const int i = static_cast<int>(t);
    return i >= n ? n - 1 : i;
}

// Fractional part in [0, 1).
inline double fxFrac(double x) {
    return x - std::floor(x);
}

// floor(x) as an integer, held within ±9e18 (NaN gives 0).
inline int64_t fxPiso(double x) {
    const double f = std::floor(x);
    if (!(f == f)) return 0;
    if (f >= 9e18) return 9000000000000000000LL;
    if (f <= -9e18) return -9000000000000000000LL;
    return static_cast<int64_t>(f);
}

// Remainder in 0 ... b-1 for positive b.
inline int64_t fxMod(int64_t a, int64_t b) {
    const int64_t m = a % b;
    return m < 0 ? m + b : m;
}

// desde at t = 0, hasta at t = 1, exponential in between.
inline float fxExp(float desde, float hasta, float t) {
    return desde * std::pow(hasta / desde, t);
}

// One-pole smoothing coefficient for a time constant in seconds.
inline float fxCoef(double tiempo, double sr) {
    return static_cast<float>(1.0 - std::exp(-1.0 / (tiempo * sr)));
}

} // namespace tarvela
