/*
 * Turns a list of beat times into a two-way map between seconds and fractional beat numbers. The
 * constructor compares a robust line through the whole list with lines over overlapping windows;
 * when they agree it stores that one line, otherwise a smoothed time per beat. The two lookups
 * branch on which was kept, evaluating the line or interpolating between smoothed times. Lists
 * below the minimum length store neither, so the lookups test validity first.
 */
#include "analysis/RejillaBeats.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvela {

namespace {

constexpr std::size_t minimoBeats = 8;
constexpr long ventanaRecta = 33; // beats per drift window: 32 periods
constexpr long pasoVentana = 16;
constexpr long radioSuave = 6; // beats on each side of the smoothing fit

// Least squares t = a + p·k over the inliers; a fallback line when undetermined.
RejillaBeats::Recta minimosCuadrados(std::span<const double> t, long i0, long i1,
                                     const std::vector<bool>& dentro) {
    double s0 = 0, s1 = 0, s2 = 0, sy = 0, sky = 0;
    for (long k = i0; k <= i1; ++k) {
        if (!dentro[k - i0]) continue;
        const double kd = static_cast<double>(k);
        s0 += 1;
        s1 += kd;
        s2 += kd * kd;
        sy += t[k];
        sky += kd * t[k];
    }
    const double d = s0 * s2 - s1 * s1;
    if (s0 >= 2 && d != 0) {
        const double p = (s0 * sky - s1 * sy) / d;
        return {(sy - s1 * p) / s0, p};
    }
    return {t[i0], 0.5};
}

using Matriz3 = std::array<std::array<double, 3>, 3>;

double det(const Matriz3& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Least-squares quadratic t ≈ c0 + c1·x + c2·x² over the inliers of the beats lo … hi,
// x = k − i, solved by Cramer's rule; the beat itself when the system is degenerate.
std::array<double, 3> cuadratica(std::span<const double> t, long i, long lo, long hi,
                                 const std::vector<bool>& dentro) {
    // s[e] collects the sums of x^e. Measuring x from beat i keeps the powers small and makes c0
    // the fitted time of that beat itself.
    std::array<double, 5> s{};
    std::array<double, 3> y{};
    for (long k = lo; k <= hi; ++k) {
        if (!dentro[k - lo]) continue;
        const double x = static_cast<double>(k - i);
        double xp = 1.0;
        for (int e = 0; e < 5; ++e, xp *= x)
            s[e] += xp;
        y[0] += t[k];
        y[1] += x * t[k];
        y[2] += x * x * t[k];
    }
    const Matriz3 m{{{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}}};
    const double d = det(m);
    // The negated comparison lets a NaN determinant take the fallback too; fewer than three
    // inliers cannot fix three coefficients.
    if (!(std::abs(d) > 1e-12) || s[0] < 3) return {t[i], 0.0, 0.0};
    std::array<double, 3> c{};
    for (int col = 0; col < 3; ++col) {
        Matriz3 mc = m;
        for (int fila = 0; fila < 3; ++fila)
            mc[fila][col] = y[fila];
        c[col] = det(mc) / d;
    }
    return c;
}

// Index j with s[j] ≤ t < s[j + 1] by bisection over 0 … size − 1.
long ultimoBeatHasta(std::span<const double> s, double t) {
    // For two or more ascending times the result stays within 0 … size − 2, even when t lies
    // outside them, so callers can read s[j + 1].
    long lo = 0, hi = static_cast<long>(s.size()) - 1;
    while (hi - lo > 1) {
        const long mid = (lo + hi) / 2;
        if (t >= s[mid])
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

RejillaBeats::AjusteRecta RejillaBeats::rectaRobusta(std::span<const double> t, long i0, long i1) {
    if (i0 < 0 || i1 < i0 || i1 >= static_cast<long>(t.size())) return {};
    const long n = i1 - i0 + 1;
    std::vector<bool> dentro(n, true);
    Recta r = minimosCuadrados(t, i0, i1, dentro);
    std::vector<double> residuo(n), orden(n);
    for (int pasada = 0; pasada < 4; ++pasada) {
        for (long k = i0; k <= i1; ++k)
            residuo[k - i0] = std::abs(r.a + r.p * static_cast<double>(k) - t[k]);
        orden = residuo;
        std::sort(orden.begin(), orden.end());
        // The 8 ms floor keeps small jitter from discarding beats on a tight grid: a median
        // residual of 1 ms gives 4.5 ms, raised to 8, while one of 4 ms gives 18 ms.
        const double umbral = std::max(4.5 * orden[n / 2], 0.008);
        bool cambio = false;
        for (long j = 0; j < n; ++j) {
            // All beats are judged again in each pass, so one dropped earlier returns if the new
            // line comes close to it.
            const bool d = residuo[j] <= umbral;
            cambio = cambio || d != dentro[j];
            dentro[j] = d;
        }
        r = minimosCuadrados(t, i0, i1, dentro);
        if (!cambio) break;
    }
    double suma = 0.0;
    long cuenta = 0;
    for (long k = i0; k <= i1; ++k) {
        if (!dentro[k - i0]) continue;
        const double e = r.a + r.p * static_cast<double>(k) - t[k];
        suma += e * e;
        ++cuenta;
    }
    return {r.a, r.p, std::sqrt(suma / static_cast<double>(std::max(cuenta, 1L))),
            static_cast<double>(cuenta) / static_cast<double>(n)};
}

RejillaBeats::RejillaBeats(std::vector<double> beats) : beats_(std::move(beats)) {
    const long n = static_cast<long>(beats_.size());
    if (n < static_cast<long>(minimoBeats)) return;

    const AjusteRecta global = rectaRobusta(beats_, 0, n - 1);
    long ventanas = 0;
    std::vector<double> derivas;
    for (long s = 0; n >= ventanaRecta && s + ventanaRecta - 1 <= n - 1; s += pasoVentana) {
        ++ventanas;
        const AjusteRecta v = rectaRobusta(beats_, s, s + ventanaRecta - 1);
        // Only windows with a close fit vote on drift, measured as relative change of period:
        // 0.501 s against 0.5 s counts as 0.002.
        if (v.buenos > 0.7 && v.rms < 0.03) derivas.push_back(std::abs(v.p / global.p - 1.0));
    }
    // A list of 8 to 32 beats has no full window and goes straight to smoothing.
    if (ventanas > 0) {
        std::sort(derivas.begin(), derivas.end());
        const std::size_t g = derivas.size();
        // The 90th percentile by truncated index: 20 drifts read index 18, 10 read index 9, the
        // largest. With no usable window, 1.0 makes the test below fail.
        const double p90 =
            g == 0
                ? 1.0
                : derivas[std::min(static_cast<std::size_t>(std::trunc(0.9 * double(g))), g - 1)];
        // The 0.004 limit is 0.4 % of the period, about half a BPM at 120.
        if (global.buenos > 0.6 && static_cast<double>(g) / static_cast<double>(ventanas) > 0.5 &&
            p90 < 0.004) {
            globalFijo_ = Recta{global.a, global.p};
            return;
        }
    }
    suaves_.resize(n);
    for (long i = 0; i < n; ++i)
        suaves_[i] = suavizado(i);
}

// Fits the quadratic to up to 13 beats around i, seven at either end of the list, and refits it up
// to three times without outliers. The result is the curve at x = 0, so a beat that was itself
// rejected still moves onto its neighbours' curve.
double RejillaBeats::suavizado(long i) const {
    const long n = static_cast<long>(beats_.size());
    const long lo = std::max(0L, i - radioSuave), hi = std::min(i + radioSuave, n - 1);
    std::vector<bool> dentro(hi - lo + 1, true);
    std::array<double, 3> c = cuadratica(beats_, i, lo, hi, dentro);
    for (int ajustes = 1; ajustes < 4; ++ajustes) {
        const auto residuo = [&](long k) {
            const double x = static_cast<double>(k - i);
            return std::abs(c[0] + c[1] * x + c[2] * x * x - beats_[k]);
        };
        double suma = 0.0;
        long cuenta = 0;
        for (long k = lo; k <= hi; ++k) {
            if (!dentro[k - lo]) continue;
            suma += residuo(k) * residuo(k);
            ++cuenta;
        }
        // Three times the inliers' RMS residual, at least 8 ms: an RMS of 5 ms allows 15 ms.
        const double umbral =
            std::max(3.0 * std::sqrt(suma / static_cast<double>(std::max(cuenta, 1L))), 0.008);
        bool cambio = false;
        for (long k = lo; k <= hi; ++k) {
            const bool d = residuo(k) <= umbral;
            cambio = cambio || d != dentro[k - lo];
            dentro[k - lo] = d;
        }
        if (!cambio) break;
        c = cuadratica(beats_, i, lo, hi, dentro);
    }
    return c[0];
}

double RejillaBeats::bpmGlobal() const {
    const long n = static_cast<long>(beats_.size());
    if (n < static_cast<long>(minimoBeats)) return 0.0;
    const double p = rectaRobusta(beats_, 0, n - 1).p;
    return p > 0.0 ? 60.0 / p : 0.0;
}

RejillaBeats::Recta RejillaBeats::ajuste(long k) const {
    if (globalFijo_) return *globalFijo_;
    const long n = static_cast<long>(beats_.size());
    long lo = std::max(0L, k - radioSuave), hi = std::min(k + radioSuave, n - 1);
    if (hi - lo < 2 * radioSuave) {
        if (k <= radioSuave) {
            lo = 0;
            hi = std::min(n - 1, 2 * radioSuave);
        } else {
            lo = std::max(0L, n - 1 - 2 * radioSuave);
            hi = n - 1;
        }
    }
    const AjusteRecta r = rectaRobusta(beats_, lo, hi);
    return {r.a, r.p};
}

double RejillaBeats::beat(double t) const {
    if (!valida()) return 0.0;
    if (!globalFijo_) {
        const std::vector<double>& s = suaves_;
        const std::size_t m = s.size();
        // Outside the list the first or last interval is extended, so times before beat 0 give
        // negative numbers: with s[0] = 0.5 and s[1] = 1.0, t = 0.25 gives −0.5.
        if (t <= s[0]) return (t - s[0]) / (s[1] - s[0]);
        if (t >= s[m - 1])
            return static_cast<double>(m - 1) + (t - s[m - 1]) / (s[m - 1] - s[m - 2]);
        const long j = ultimoBeatHasta(s, t);
        return static_cast<double>(j) + (t - s[j]) / (s[j + 1] - s[j]);
    }
    // The local line of the beat at or before t, then of the beat nearest to t on that
    // line; both are the global line while the tempo is fixed.
    Recta r = ajuste(ultimoBeatHasta(beats_, t));
    r = ajuste(std::lround((t - r.a) / r.p));
    return (t - r.a) / r.p;
}

double RejillaBeats::tiempo(double b) const {
    if (!valida()) return 0.0;
    if (!globalFijo_) {
        const std::vector<double>& s = suaves_;
        // Clamping j to an existing segment extends the end segments just as the opposite lookup
        // does: with s[0] = 0.5 and s[1] = 1.0, b = −0.5 floors to −1, is clamped to 0 and gives
        // 0.5 + 0.5 · (−0.5) = 0.25 s.
        const long j =
            std::clamp(static_cast<long>(std::floor(b)), 0L, static_cast<long>(s.size()) - 2);
        return s[j] + (s[j + 1] - s[j]) * (b - static_cast<double>(j));
    }
    const Recta r = ajuste(std::lround(b));
    return r.a + r.p * b;
}

std::vector<double> RejillaBeats::conOctava(std::vector<double> beats, int k) {
    // The size test stops when there is no midpoint to insert, and keeps an empty list from
    // wrapping the unsigned size in the reserve.
    for (int vez = 0; vez < k && beats.size() >= 2; ++vez) {
        std::vector<double> densa;
        densa.reserve(2 * beats.size() - 1);
        for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
            densa.push_back(beats[i]);
            densa.push_back((beats[i] + beats[i + 1]) / 2.0);
        }
        densa.push_back(beats.back());
        beats = std::move(densa);
    }
    for (int vez = 0; vez < -k; ++vez) {
        std::vector<double> rala;
        // Starting at index 0 keeps the first beat as beat 0. Inserted midpoints sit at odd
        // indexes, so one halving undoes one doubling exactly.
        for (std::size_t i = 0; i < beats.size(); i += 2)
            rala.push_back(beats[i]);
        beats = std::move(rala);
    }
    return beats;
}

} // namespace tarvela
