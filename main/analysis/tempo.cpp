/*
 * Estimates a tempo from the autocorrelation of an envelope, and measures how strong an envelope
 * is around given times. The estimate scores a fixed list of tempos in overlapping windows, adds
 * the scores up and weighs them towards 110 BPM before taking the best. The strength functions
 * share no state with it; they let a caller compare sets of beats.
 */
#include "analysis/tempo.h"

#include "plataforma/senal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvela {

namespace {

constexpr int numCandidatos = 2901; // 55, 55.05, … 200 BPM

// Candidate i as the double nearest to 55 + 0.05·i, so that round tempos (100, 110) are
// exact and compare exactly against the half and double limits.
double candidato(int i) {
    return static_cast<double>(1100 + i) / 20.0;
}

} // namespace

double estimarTempo(std::span<const float> e, double fs) {
    const std::size_t n = e.size();
    // Needs more than 8 seconds of envelope; 0 means no tempo.
    if (static_cast<double>(n) <= std::trunc(8.0 * fs)) return 0.0;

    const int m = static_cast<int>(std::trunc(4.0 * fs));
    // An envelope of 8 to 12 seconds is read as one window; a longer one in windows of 12 seconds,
    // 3 apart, leaving out a tail that does not fill a window.
    const std::size_t w = std::min(n, static_cast<std::size_t>(std::trunc(12.0 * fs)));
    const std::size_t salto =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::trunc(3.0 * fs)));

    std::vector<double> periodo(numCandidatos), puntos(numCandidatos, 0.0), v(numCandidatos);
    for (int i = 0; i < numCandidatos; ++i)
        periodo[i] = 60.0 * fs / candidato(i);

    std::vector<float> r(static_cast<std::size_t>(m) + 4, 0.0f);
    std::vector<float> s(w);
    // Linear interpolation of the autocorrelation at a fractional lag; 0 outside 1 … m + 2.
    const auto a = [&](double x) -> double {
        const double fl = std::floor(x);
        if (fl < 1.0 || fl + 1.0 > m + 2) return 0.0;
        const auto l = static_cast<std::size_t>(fl);
        return r[l] + (x - fl) * (r[l + 1] - r[l]);
    };

    for (std::size_t t = 0; t + w <= n; t += salto) {
        // Leaves at least 11 products at the longest lag, m + 2, and keeps w − l from wrapping
        // around.
        if (w <= static_cast<std::size_t>(m) + 12) continue;
        float suma = 0.0f;
        for (std::size_t i = 0; i < w; ++i)
            suma += e[t + i];
        const float mediaV = suma / static_cast<float>(w);
        for (std::size_t i = 0; i < w; ++i)
            s[i] = e[t + i] - mediaV;
        const std::span<const float> sv(s);
        // Dividing by the number of products keeps long lags, which have fewer, comparable with
        // short ones.
        for (int l = 1; l <= m + 2; ++l)
            r[l] = productoEscalar(sv.first(w - l), sv.subspan(l)) / static_cast<float>(w - l);

        double mayor = 0.0;
        for (int i = 0; i < numCandidatos; ++i) {
            const double p = periodo[i];
            // A true period also repeats at two and four times its lag. A little below 60 BPM the
            // fourfold lag passes m + 2 and its term is 0.
            v[i] = std::max(a(p) + 0.5 * a(2.0 * p) + 0.25 * a(4.0 * p), 0.0);
            mayor = std::max(mayor, v[i]);
        }
        // Scaled to a maximum of 1, each window counts the same however loud it is; one without
        // any positive score adds nothing.
        if (mayor > 0.0)
            for (int i = 0; i < numCandidatos; ++i)
                puntos[i] += v[i] / mayor;
    }

    double mejor = 0.0;
    int elegido = -1;
    for (int i = 0; i < numCandidatos; ++i) {
        // The weight is 1 at 110 BPM and falls with the distance in octaves: about 0.61 at 55 and
        // 0.69 at 200. On ties the slower tempo stays.
        const double l = std::log2(candidato(i) / 110.0);
        const double valor = std::exp(-0.5 * l * l) * puntos[i];
        if (valor > mejor) {
            mejor = valor;
            elegido = i;
        }
    }
    return elegido < 0 ? 0.0 : candidato(elegido);
}

// The highest value within 20 ms, at least one frame, on each side: at 100 frames per second,
// 1.234 s reads frames 121 to 125. Beats before the start read frame 0; an empty envelope, or a
// beat well past its end, gives 0.
float fuerzaEn(std::span<const float> e, double fs, double beat) {
    const long n = static_cast<long>(e.size());
    const long w = std::max(1L, static_cast<long>(std::trunc(0.02 * fs)));
    const long k = std::lround(beat * fs);
    const long lo = std::max(0L, k - w), hi = std::min(std::max(k + w, 0L), n - 1);
    float f = 0.0f;
    for (long i = lo; i <= hi; ++i)
        f = std::max(f, e[i]);
    return f;
}

float fuerzaMedia(std::span<const float> e, double fs, std::span<const double> beats) {
    if (beats.empty()) return 0.0f;
    float suma = 0.0f;
    for (double b : beats)
        suma += fuerzaEn(e, fs, b);
    return suma / static_cast<float>(beats.size());
}

} // namespace tarvela
