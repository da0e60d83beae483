#include "analysis/AnalisisMusical.h"

#include "analysis/SenalMono.h"
#include "plataforma/FFTReal.h"
#include "plataforma/senal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <numeric>
#include <vector>

namespace tarvela {
namespace {

constexpr double pi = std::numbers::pi;

// The chroma works on the signal decimated to about 11 kHz.
constexpr double frecuenciaReducida = 11025;
constexpr int tapsDecimacion = 96;
constexpr int tamanoTrama = 4096;
constexpr int saltoTramaCroma = 2048;
constexpr float rmsMinimoTrama = 0.0031622776f; // −50 dBFS
constexpr double fMinima = 55, fMaxima = 4000;

// Krumhansl–Kessler probe-tone profiles, by scale degree from the tonic.
constexpr std::array<double, 12> perfilMayor = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09,
                                                2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
constexpr std::array<double, 12> perfilMenor = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53,
                                                2.54, 4.75, 3.98, 2.69, 3.34, 3.17};

// Low-pass at 0.42 of the reduced rate (Blackman-windowed sinc), for keeping every D-th
// output.
std::array<float, tapsDecimacion> filtroDecimacion(double sr, double fd) {
    std::array<float, tapsDecimacion> h;
    const double c = 0.42 * fd / sr;
    for (int i = 0; i < tapsDecimacion; ++i) {
        const double t = i - 47.5;
        const double blackman =
            0.42 - 0.5 * std::cos(2 * pi * i / 95) + 0.08 * std::cos(4 * pi * i / 95);
        h[i] = static_cast<float>(std::sin(2 * pi * c * t) / (pi * t) * blackman);
    }
    return h;
}

// Outputs per run of the decimation, and the samples of each of the D phases a run needs.
constexpr int64_t corrida = 1024;
int64_t porFase(int D) {
    return corrida + tapsDecimacion / D + 1;
}

// Outputs k0 … k1 − 1 of the decimation into y: output k = Σ_j x[D·k + j]·h[j], the taps
// added in index order from 0. `muestras` has room for the D·(k1 − k0 − 1) + 96 input
// samples they need, `fases` for D·porFase(D).
void decimar(const SenalMono& x, int D, const std::array<float, tapsDecimacion>& h, int64_t k0,
             int64_t k1, float* y, std::vector<float>& muestras, std::vector<float>& fases) {
    const int64_t m = k1 - k0;
    const int64_t total = D * (m - 1) + tapsDecimacion;
    const float* xs = x.leer(D * k0, total, muestras.data());
    // The input of a run is first split into its D phases, so that tap j reads phase j mod D
    // from j div D on, one sample after another: eight outputs then go through the taps
    // together in one vector, and four such vectors at once.
    const int64_t n = porFase(D);
    std::array<int64_t, tapsDecimacion> desde;
    for (int j = 0; j < tapsDecimacion; ++j)
        desde[j] = (j % D) * n + j / D;
#if defined(__GNUC__)
    using Reales = float __attribute__((vector_size(32)));
    constexpr int64_t ancho = 8;
    std::array<Reales, tapsDecimacion> hv;
    for (int j = 0; j < tapsDecimacion; ++j)
        for (int l = 0; l < ancho; ++l)
            hv[j][l] = h[j];
#endif
    for (int64_t c0 = 0; c0 < m; c0 += corrida) {
        const int64_t c1 = std::min(m, c0 + corrida);
        for (int p = 0; p < D; ++p) {
            float* f = fases.data() + p * n;
            for (int64_t i = 0; i < n && D * (c0 + i) + p < total; ++i)
                f[i] = xs[D * (c0 + i) + p];
        }
        const float* fs = fases.data();
        int64_t k = 0;
#if defined(__GNUC__)
        for (; k + 4 * ancho <= c1 - c0; k += 4 * ancho) {
            std::array<Reales, 4> a{};
            for (int j = 0; j < tapsDecimacion; ++j) {
                for (int q = 0; q < 4; ++q) {
                    Reales v;
                    std::memcpy(&v, fs + desde[j] + k + q * ancho, sizeof v);
                    a[q] += v * hv[j];
                }
            }
            std::memcpy(y + c0 + k, a.data(), sizeof a);
        }
#endif
        for (; k < c1 - c0; ++k) {
            float v = 0.0f;
            for (int j = 0; j < tapsDecimacion; ++j)
                v += fs[desde[j] + k] * h[j];
            y[c0 + k] = v;
        }
    }
}

// Adds one frame's spectral peaks to the fine chroma (ten bins per semitone, bin 0 = C at
// A = 440 Hz), each frame weighing the same.
void sumarTrama(const std::vector<float>& P, int lo, int hi, double fd,
                std::array<double, 120>& fina) {
    float Pm = 0;
    for (int i = lo; i <= hi; ++i)
        Pm = std::max(Pm, P[i]);
    if (Pm <= 0) return;
    const float umbral = 0.001f * Pm;
    std::array<double, 120> trama{};
    for (int i = lo; i <= hi; ++i) {
        if (!(P[i] > umbral && P[i] > P[i - 1] && P[i] >= P[i + 1])) continue;
        // Parabolic refinement of the peak on the logarithm of the power.
        const double a = std::log(P[i - 1] + 1e-20), b = std::log(static_cast<double>(P[i]));
        const double c = std::log(P[i + 1] + 1e-20);
        const double q = a - 2 * b + c;
        const double delta = q < -1e-12 ? std::clamp(0.5 * (a - c) / q, -0.5, 0.5) : 0.0;
        const double f = (i + delta) * fd / tamanoTrama;
        if (f < fMinima || f > fMaxima) continue;
        double w = 1;
        if (f < 80)
            w = 0.3 + 0.7 * (f - 55) / 25;
        else if (f > 2000)
            w = std::max(0.3, 1 - 0.7 * (f - 2000) / 2000);
        const long j = std::lround(10 * (12 * std::log2(f / 440) + 69));
        trama[((j % 120) + 120) % 120] += std::sqrt(static_cast<double>(P[i])) * w;
    }
    const double suma = std::accumulate(trama.begin(), trama.end(), 0.0);
    if (suma > 0) {
        for (int j = 0; j < 120; ++j)
            fina[j] += trama[j] / suma;
    }
}

} // namespace

std::array<double, 12> AnalisisMusical::croma(const float* x, int64_t n, double sr) {
    if (n <= 0) return {};
    return croma(SenalMono({x, static_cast<std::size_t>(n)}), sr);
}

std::array<double, 12> AnalisisMusical::croma(const SenalMono& x, double sr) {
    std::array<double, 12> croma{};
    const int64_t n = x.size();
    const int D = std::max(1, static_cast<int>(std::lround(sr / frecuenciaReducida)));
    const double fd = sr / D;

    int64_t m = n; // samples of the reduced signal
    if (D > 1) {
        if (n < tapsDecimacion + 1) return croma;
        m = (n - tapsDecimacion) / D + 1;
    }
    if (m < tamanoTrama) return croma;

    const int lo = std::max(2, static_cast<int>(std::floor(fMinima * tamanoTrama / fd)));
    const int hi = std::min(2046, static_cast<int>(std::ceil(fMaxima * tamanoTrama / fd)));
    if (lo >= hi) return croma;

    auto fft = FFTReal::crear(tamanoTrama);
    if (!fft) return croma;
    const std::vector<float> ventana = ventanaHann(tamanoTrama);
    const auto h = filtroDecimacion(sr, fd);
    std::vector<float> P(tamanoTrama / 2);
    std::array<double, 120> fina{};
    // The reduced signal is made a hop at a time: `actual` holds the frame's samples
    // [p, p + 4096), the second half of one frame being the first of the next.
    static_assert(tamanoTrama == 2 * saltoTramaCroma);
    std::vector<float> actual(tamanoTrama);
    std::vector<float> muestras(D > 1 ? D * (tamanoTrama - 1) + tapsDecimacion : 0);
    std::vector<float> fases(D > 1 ? D * porFase(D) : 0);
    for (int64_t p = 0; p + tamanoTrama <= m; p += saltoTramaCroma) {
        const float* trama = actual.data();
        if (D == 1) {
            trama = x.leer(p, tamanoTrama, actual.data());
        } else if (p == 0) {
            decimar(x, D, h, 0, tamanoTrama, actual.data(), muestras, fases);
        } else {
            std::copy(actual.begin() + saltoTramaCroma, actual.end(), actual.begin());
            decimar(x, D, h, p + saltoTramaCroma, p + tamanoTrama, actual.data() + saltoTramaCroma,
                    muestras, fases);
        }
        double cuadrados = 0;
        for (int i = 0; i < tamanoTrama; ++i)
            cuadrados += static_cast<double>(trama[i]) * trama[i];
        if (static_cast<float>(std::sqrt(cuadrados / tamanoTrama)) < rmsMinimoTrama) continue;
        auto entrada = fft->entrada();
        for (int i = 0; i < tamanoTrama; ++i)
            entrada[i] = trama[i] * ventana[i];
        fft->transformar();
        fft->potencias(P);
        sumarTrama(P, lo, hi, fd, fina);
    }

    // Tuning: the mean position within the semitone, as an angle, of all the peaks.
    double S = 0, C = 0;
    for (int j = 0; j < 120; ++j) {
        const double theta = 2 * pi * (j % 10) / 10;
        S += fina[j] * std::sin(theta);
        C += fina[j] * std::cos(theta);
    }
    const double e = (S == 0 && C == 0) ? 0 : 10 * std::atan2(S, C) / (2 * pi);
    for (int j = 0; j < 120; ++j) {
        const long k = std::lround((j - e) / 10);
        croma[((k % 12) + 12) % 12] += fina[j];
    }
    return croma;
}

AnalisisMusical::Tonalidad AnalisisMusical::estimarTonalidad(const std::array<double, 12>& croma) {
    if (std::accumulate(croma.begin(), croma.end(), 0.0) <= 1e-9) return {};

    const auto pearson = [&](const std::array<double, 12>& perfil, int t) {
        const double mc = std::accumulate(croma.begin(), croma.end(), 0.0) / 12;
        const double mp = std::accumulate(perfil.begin(), perfil.end(), 0.0) / 12;
        double num = 0, vc = 0, vp = 0;
        for (int i = 0; i < 12; ++i) {
            const double dc = croma[(t + i) % 12] - mc, dp = perfil[i] - mp;
            num += dc * dp;
            vc += dc * dc;
            vp += dp * dp;
        }
        return vc > 0 && vp > 0 ? num / std::sqrt(vc * vp) : 0.0;
    };

    struct Candidato {
        int tonica;
        bool menor;
        double puntos;
    };
    std::vector<Candidato> candidatos;
    for (int t = 0; t < 12; ++t) {
        candidatos.push_back({t, false, pearson(perfilMayor, t)});
        candidatos.push_back({t, true, pearson(perfilMenor, t)});
    }
    std::stable_sort(candidatos.begin(), candidatos.end(),
                     [](const Candidato& a, const Candidato& b) { return a.puntos > b.puntos; });
    const double s1 = candidatos[0].puntos, s2 = candidatos[1].puntos;
    const double confianza = s1 <= 0 ? 0 : std::clamp((s1 - s2) / std::max(1 - s2, 1e-9), 0.0, 1.0);
    return {candidatos[0].tonica, candidatos[0].menor, confianza};
}

} // namespace tarvela
