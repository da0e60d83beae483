#include "analysis/AnalisisMusical.h"

#include "analysis/BancoBiquad.h"
#include "analysis/SenalMono.h"
#include "analysis/aLaVez.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace tarvela {
namespace {

// Blocks of 256 (about 2.56 s) are filtered at a time into one scratch buffer, so no
// filtered copy of the whole track is ever held.
constexpr int64_t bloquesPorTrozo = 256;

constexpr float umbralAudible = 0.0056234132f; // −45 dBFS

SeccionBiquad seccion(bool paso, double f, double sr) {
    const std::array<double, 5> c = AnalisisMusical::biquad(paso, f, sr);
    return {c[0], c[1], c[2], c[3], c[4]};
}

// The K-weighting of loudness measurement for any sample rate: a high shelf followed by
// the RLB high-pass, both from their analogue prototypes.
std::array<SeccionBiquad, 2> ponderacionK(double sr) {
    std::array<SeccionBiquad, 2> k;
    {
        const double K = std::tan(5284.078578647628 / sr);
        const double Q = 0.7071752369554196, Vh = 1.5848647011308556, Vb = 1.2587209302325617;
        const double a0 = 1 + K / Q + K * K;
        k[0] = {(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0,
                (Vh - Vb * K / Q + K * K) / a0, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    }
    {
        const double K = std::tan(119.8061151453059 / sr);
        const double Q = 0.5003270373238773;
        const double a0 = 1 + K / Q + K * K;
        k[1] = {1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    }
    return k;
}

// The four bands, each corner two identical sections: 24 dB per octave, −6 dB at the
// corner. The outer bands have one corner, the inner two.
std::array<SeccionBiquad, 2> bandaExterior(bool grave, double sr) {
    const SeccionBiquad s = grave ? seccion(true, 200, sr) : seccion(false, 4000, sr);
    return {s, s};
}

std::array<SeccionBiquad, 4> bandaInterior(double fBaja, double fAlta, double sr) {
    const SeccionBiquad paso = seccion(false, fBaja, sr), corte = seccion(true, fAlta, sr);
    return {paso, paso, corte, corte};
}

// Hands the signal to `medir(block, samples, count)` a block at a time; the samples are
// read a chunk of blocks at a time into `trozo`, which has room for the longest chunk.
template <typename Medir>
void porBloques(const SenalMono& x, const std::vector<int64_t>& bordes, std::vector<float>& trozo,
                Medir medir) {
    const int64_t N = static_cast<int64_t>(bordes.size()) - 1;
    for (int64_t b0 = 0; b0 < N; b0 += bloquesPorTrozo) {
        const int64_t b1 = std::min(N, b0 + bloquesPorTrozo);
        const float* v = x.leer(bordes[b0], bordes[b1] - bordes[b0], trozo.data());
        for (int64_t b = b0; b < b1; ++b)
            medir(b, v + (bordes[b] - bordes[b0]), bordes[b + 1] - bordes[b]);
    }
}

float rms(double sumaCuadrados, int64_t n) {
    return n > 0 ? static_cast<float>(std::sqrt(sumaCuadrados / static_cast<double>(n))) : 0.0f;
}

// Integrated loudness of the mono mix from the K-weighted energy of each block: 400 ms
// windows every 100 ms, the absolute gate at −70 LUFS and the relative gate 10 LU below.
double sonoridad(const std::vector<double>& energia, const std::vector<int64_t>& bordes,
                 int bloquesPorSegundo) {
    const int64_t N = static_cast<int64_t>(energia.size());
    const int64_t W = std::max<int64_t>(1, std::llround(0.4 * bloquesPorSegundo));
    const int64_t H = std::max<int64_t>(1, std::llround(0.1 * bloquesPorSegundo));
    const auto lufs = [](double z) { return 10 * std::log10(z) - 0.691; };
    std::vector<double> pasan;
    for (int64_t s = 0; s == 0 || s + W <= N; s += H) {
        const int64_t fin = std::min(N, s + W);
        const int64_t muestras = bordes[fin] - bordes[s];
        if (muestras <= 0) continue;
        double suma = 0;
        for (int64_t b = s; b < fin; ++b)
            suma += energia[b];
        const double z = suma / static_cast<double>(muestras);
        if (z > 0 && lufs(z) > -70) pasan.push_back(z);
    }
    if (pasan.empty()) return -100;
    double media = 0;
    for (const double z : pasan)
        media += z;
    const double umbral = lufs(media / static_cast<double>(pasan.size())) - 10;
    double suma = 0;
    int64_t cuantas = 0;
    for (const double z : pasan) {
        if (lufs(z) > umbral) {
            suma += z;
            ++cuantas;
        }
    }
    return cuantas > 0 ? lufs(suma / static_cast<double>(cuantas)) : -100;
}

} // namespace

std::array<double, 5> AnalisisMusical::biquad(bool paso, double f, double fs) {
    const double w = 2 * std::numbers::pi * std::min(f, 0.45 * fs) / fs;
    const double alfa = std::sin(w) / 1.41421356;
    const double a0 = 1 + alfa;
    const double c = std::cos(w);
    const double b0 = paso ? (1 - c) / 2 : (1 + c) / 2;
    const double b1 = paso ? 1 - c : -(1 + c);
    return {b0 / a0, b1 / a0, b0 / a0, -2 * c / a0, (1 - alfa) / a0};
}

ResultadoMusical AnalisisMusical::analizar(const float* x, int64_t n, double sampleRate,
                                           int bloquesPorSegundo) {
    if (n <= 0) return {};
    return analizar(SenalMono({x, static_cast<std::size_t>(n)}), sampleRate, bloquesPorSegundo);
}

ResultadoMusical AnalisisMusical::analizar(const SenalMono& x, double sampleRate,
                                           int bloquesPorSegundo) {
    const double sr = sampleRate;
    const int64_t n = x.size();
    if (n <= 0 || sr < 4000 || bloquesPorSegundo <= 0) return {};

    // Blocks of sr/B samples, their edges rounded, the last one possibly shorter.
    const double L = sr / bloquesPorSegundo;
    const int64_t N = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(n / L)));
    std::vector<int64_t> bordes(N + 1);
    for (int64_t i = 0; i < N; ++i) {
        bordes[i] = std::min<int64_t>(n, std::llround(static_cast<double>(i) * L));
    }
    bordes[N] = n;
    int64_t trozoMayor = 0;
    for (int64_t b = 0; b < N; b += bloquesPorTrozo) {
        trozoMayor = std::max(trozoMayor, bordes[std::min(N, b + bloquesPorTrozo)] - bordes[b]);
    }

    std::array<std::vector<float>, 4> planos;
    for (auto& p : planos)
        p.assign(N, 0.0f);
    std::vector<double> energiaK(N, 0.0);
    std::vector<float> nivel(N, 0.0f);
    std::array<double, 12> crom{};

    // Three jobs: the two inner bands side by side; the outer bands, the K-weighting and the
    // plain level; the key.
    aLaVez({
        [&] {
            BancoBiquad<2, 4> filtros(
                {bandaInterior(200, 1000, sr), bandaInterior(1000, 4000, sr)});
            std::vector<float> trozo(trozoMayor);
            porBloques(x, bordes, trozo, [&](int64_t b, const float* v, int64_t k) {
                const auto s = filtros.filtrar(v, k);
                planos[1][b] = rms(s.salidas[0], k);
                planos[2][b] = rms(s.salidas[1], k);
            });
        },
        [&] {
            // The fourth lane is not used.
            BancoBiquad<4, 2> filtros({bandaExterior(true, sr), bandaExterior(false, sr),
                                       ponderacionK(sr), std::array<SeccionBiquad, 2>{}});
            std::vector<float> trozo(trozoMayor);
            porBloques(x, bordes, trozo, [&](int64_t b, const float* v, int64_t k) {
                const auto s = filtros.filtrar(v, k);
                planos[0][b] = rms(s.salidas[0], k);
                planos[3][b] = rms(s.salidas[1], k);
                energiaK[b] = s.salidas[2];
                nivel[b] = rms(s.entrada, k);
            });
        },
        [&] { crom = croma(x, sr); },
    });

    ResultadoMusical r;

    float M = 0;
    for (const auto& p : planos) {
        for (const float v : p)
            M = std::max(M, v);
    }
    r.bandas.assign(4 * N, 0);
    if (M > 0) {
        for (int64_t b = 0; b < N; ++b) {
            for (int j = 0; j < 4; ++j) {
                r.bandas[4 * b + j] =
                    static_cast<uint8_t>(std::lround(255.0f * std::sqrt(planos[j][b] / M)));
            }
        }
    }

    int64_t primero = -1, ultimo = -1;
    for (int64_t b = 0; b < N; ++b) {
        if (nivel[b] > umbralAudible) {
            if (primero < 0) primero = b;
            ultimo = b;
        }
    }
    r.inicioAudible = primero < 0 ? 0 : static_cast<double>(bordes[primero]) / sr;
    r.finAudible = static_cast<double>(primero < 0 ? n : bordes[ultimo + 1]) / sr;

    r.volumenRMSdB = sonoridad(energiaK, bordes, bloquesPorSegundo);

    const Tonalidad t = estimarTonalidad(crom);
    r.tonica = t.tonica;
    r.menor = t.menor;
    r.confianza = t.confianza;
    return r;
}

} // namespace tarvela
