#include "analysis/Golpes.h"

#include "analysis/SenalMono.h"
#include "analysis/aLaVez.h"
#include "plataforma/FFTReal.h"
#include "plataforma/senal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace tarvela {

namespace {

constexpr std::size_t longitudTrama = 2048; // samples of the half-rate signal
constexpr std::size_t saltoTrama = 256;
constexpr std::size_t numBins = longitudTrama / 2; // bins 1 … 1023 are used
constexpr int numBandas = 64;

struct PesoBin {
    int bin;
    float peso;
};

// Triangular band weights over the bins, unnormalised; a band too narrow to hold any bin
// takes the bin of its centre with weight 1.
std::vector<std::vector<PesoBin>> pesosBandas(const std::array<double, 66>& e, double srMedio) {
    std::vector<std::vector<PesoBin>> bandas(numBandas);
    for (int b = 0; b < numBandas; ++b) {
        for (std::size_t j = 1; j < numBins; ++j) {
            const double f = static_cast<double>(j) * srMedio / static_cast<double>(longitudTrama);
            if (!(e[b] < f && f < e[b + 2])) continue;
            const double w = f <= e[b + 1] ? (f - e[b]) / (e[b + 1] - e[b])
                                           : (e[b + 2] - f) / (e[b + 2] - e[b + 1]);
            if (w > 0.0) bandas[b].push_back({static_cast<int>(j), static_cast<float>(w)});
        }
        if (bandas[b].empty()) {
            const double j = std::trunc(e[b + 1] * static_cast<double>(longitudTrama) / srMedio);
            bandas[b].push_back({static_cast<int>(std::clamp(j, 1.0, double(numBins - 1))), 1.0f});
        }
    }
    return bandas;
}

// Mean of the rises d over the bands b0 … b1 − 1, dividing by at least 1.
float media(const std::array<float, numBandas>& d, int b0, int b1) {
    float s = 0.0f;
    for (int b = b0; b < b1; ++b)
        s += d[b];
    return s / static_cast<float>(std::max(b1 - b0, 1));
}

// The loops below run eight samples per vector: each result is the same single operation
// on the same two values as one sample at a time.
#if defined(__GNUC__)
using Reales8 = float __attribute__((vector_size(32)));
#endif

// y[i] = (x[2i] + x[2i + 1]) / 2 for i < n: the signal at half the rate.
void mitades(const float* x, float* y, std::size_t n) {
    std::size_t i = 0;
#if defined(__GNUC__)
    for (; i + 8 <= n; i += 8) {
        Reales8 a, b;
        std::memcpy(&a, x + 2 * i, sizeof a);
        std::memcpy(&b, x + 2 * i + 8, sizeof b);
        const Reales8 pares = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
        const Reales8 impares = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
        const Reales8 r = (pares + impares) / 2.0f;
        std::memcpy(y + i, &r, sizeof r);
    }
#endif
    for (; i < n; ++i)
        y[i] = (x[2 * i] + x[2 * i + 1]) / 2.0f;
}

// z[i] = x[i]·w[i] for i < n.
template <std::size_t n> void producto(const float* x, const float* w, float* z) {
#if defined(__GNUC__)
    static_assert(n % 8 == 0);
    for (std::size_t i = 0; i < n; i += 8) {
        Reales8 a, b;
        std::memcpy(&a, x + i, sizeof a);
        std::memcpy(&b, w + i, sizeof b);
        const Reales8 r = a * b;
        std::memcpy(z + i, &r, sizeof r);
    }
#else
    for (std::size_t i = 0; i < n; ++i)
        z[i] = x[i] * w[i];
#endif
}

// Band levels in dB of the analysis frames, measured from the signal a batch of frames at
// a time. The scale of window and FFT shifts them all by one constant, which the flux
// removes. A frame measured twice gets the same levels to the bit.
class NivelesTramas {
public:
    NivelesTramas(const SenalMono& x, FFTReal fft, std::vector<std::vector<PesoBin>> bandas)
        : x_(x), fft_(std::move(fft)), bandas_(std::move(bandas)),
          ventana_(ventanaHann(longitudTrama)), potencia_(numBins),
          muestras_(2 * (saltoTrama * (porLote - 1) + longitudTrama)),
          h_(saltoTrama * (porLote - 1) + longitudTrama) {}

    // f(k, levels of frame k) for the frames k0 … k1 − 1 in order.
    template <typename F> void recorrer(std::size_t k0, std::size_t k1, F f) {
        porLotes(k0, k1, [&](std::size_t l0, std::size_t l1) {
            for (std::size_t k = l0; k < l1; ++k) {
                medir(h_.data() + (k - l0) * saltoTrama);
                f(k, nivel_);
            }
        });
    }

    // f(k, sum of squares of frame k's half-rate samples) for the frames k0 … k1 − 1, in
    // order.
    template <typename F> void energias(std::size_t k0, std::size_t k1, F f) {
        constexpr std::size_t saltos = longitudTrama / saltoTrama;
        std::vector<double> porSalto(porLote + saltos);
        porLotes(k0, k1, [&](std::size_t l0, std::size_t l1) {
            for (std::size_t j = 0; j < l1 - l0 + saltos - 1; ++j) {
                double q = 0;
                for (std::size_t i = j * saltoTrama; i < (j + 1) * saltoTrama; ++i)
                    q += static_cast<double>(h_[i]) * h_[i];
                porSalto[j] = q;
            }
            for (std::size_t k = l0; k < l1; ++k) {
                double q = 0;
                for (std::size_t j = k - l0; j < k - l0 + saltos; ++j)
                    q += porSalto[j];
                f(k, q);
            }
        });
    }

private:
    static constexpr std::size_t porLote = 256;

    // f(l0, l1) with the half-rate samples of the frames l0 … l1 − 1 in h_, a batch of
    // frames at a time: frame k covers h_[256·(k − l0) …] of the batch starting at l0.
    template <typename F> void porLotes(std::size_t k0, std::size_t k1, F f) {
        for (std::size_t l0 = k0; l0 < k1; l0 += porLote) {
            const std::size_t l1 = std::min(k1, l0 + porLote);
            const std::size_t nh = saltoTrama * (l1 - 1 - l0) + longitudTrama;
            const float* x = x_.leer(static_cast<int64_t>(2 * saltoTrama * l0),
                                     static_cast<int64_t>(2 * nh), muestras_.data());
            mitades(x, h_.data(), nh);
            f(l0, l1);
        }
    }

    void medir(const float* trama) {
        producto<longitudTrama>(trama, ventana_.data(), fft_.entrada().data());
        fft_.transformar();
        fft_.potencias(potencia_);
        for (int b = 0; b < numBandas; ++b) {
            float s = 0.0f;
            for (const PesoBin& pb : bandas_[b])
                s += pb.peso * potencia_[pb.bin];
            nivel_[b] = 10.0f * std::log10(s + 1e-12f);
        }
    }

    const SenalMono& x_;
    FFTReal fft_;
    std::vector<std::vector<PesoBin>> bandas_;
    std::vector<float> ventana_, potencia_, muestras_, h_;
    std::array<float, numBandas> nivel_{};
};

// The bands of each envelope: all, those below 2000 Hz, the kick's and the snare's.
struct Grupos {
    int bajo = 0, bomboFin = 0, cajaIni = numBandas, cajaFin = 0;
};

// The four envelope values of frame k from the levels of frames k − 1 and k, each level
// raised to the floor first.
void escribirFlujo(Golpes& g, const Grupos& grupos, std::size_t k,
                   const std::array<float, numBandas>& antes,
                   const std::array<float, numBandas>& ahora, float suelo) {
    std::array<float, numBandas> subida{};
    for (int b = 0; b < numBandas; ++b) {
        const float c = std::max(ahora[b], suelo);
        subida[b] = std::max(c - std::max(antes[b], suelo), 0.0f);
    }
    g.todo[k] = media(subida, 0, numBandas);
    g.bajo[k] = media(subida, 0, grupos.bajo);
    g.bombo[k] = media(subida, 0, grupos.bomboFin);
    g.caja[k] = media(subida, grupos.cajaIni, grupos.cajaFin);
}

// The frames k0 … k1 − 1 whose half-rate samples hold the most energy, at most 32 of them.
std::vector<std::size_t> tramasMasFuertes(NivelesTramas& niveles, std::size_t k0, std::size_t k1) {
    constexpr std::size_t cuantas = 32;
    std::vector<std::pair<double, std::size_t>> mayores; // a min-heap
    niveles.energias(k0, k1, [&](std::size_t k, double q) {
        if (mayores.size() < cuantas) {
            mayores.emplace_back(q, k);
            std::push_heap(mayores.begin(), mayores.end(), std::greater<>());
        } else if (q > mayores.front().first) {
            std::pop_heap(mayores.begin(), mayores.end(), std::greater<>());
            mayores.back() = {q, k};
            std::push_heap(mayores.begin(), mayores.end(), std::greater<>());
        }
    });
    std::vector<std::size_t> k;
    for (const auto& m : mayores)
        k.push_back(m.second);
    return k;
}

// The flux clamps every level to a floor 80 dB below the loudest band level of the whole
// track, which is known only at the end; no level matrix of the whole track is held to
// wait for it. The frames are split into stretches measured at once, each on its own
// thread. In each stretch the frames of most energy are measured first, as the loudest
// level usually lies in one of them; then every frame is measured once, its flux computed
// against the floor of the loudest level so far in the stretch. That is the final floor
// from the frame holding the loudest level on, in the stretch that holds the loudest level
// of the track. A frame's flux computed with a lower floor depends on it only through the
// bands that rise above it from a previous level below the final floor: the lowest such
// previous level is kept per frame, and the frames where it lies below the final floor are
// measured again with it at the end (none, when the loudest level was found first).
struct Tramo {
    std::size_t k0 = 0, k1 = 0;
    float maximo = -200.0f;      // the loudest level of the stretch
    std::size_t desdeMaximo = 0; // the first frame whose flux used the stretch's final floor
};

class Flujo {
public:
    Flujo(Golpes& g, const Grupos& grupos, std::size_t tramas)
        : g_(g), grupos_(grupos), previoBajo_(tramas, INFINITY) {}

    // Measures the frames of the stretch, writing their flux with the floors described above.
    void medir(NivelesTramas& niveles, Tramo& t) {
        float maximo = -200.0f;
        for (const std::size_t k : tramasMasFuertes(niveles, t.k0, t.k1)) {
            niveles.recorrer(k, k + 1, [&](std::size_t, const std::array<float, numBandas>& nivel) {
                for (const float v : nivel)
                    maximo = std::max(maximo, v);
            });
        }
        std::size_t desdeMaximo = t.k0;
        std::array<float, numBandas> anterior{};
        // The frame before the stretch gives the first frame its previous levels.
        const std::size_t desde = t.k0 > 0 ? t.k0 - 1 : 0;
        niveles.recorrer(
            desde, t.k1, [&](std::size_t k, const std::array<float, numBandas>& nivel) {
                if (k < t.k0) {
                    anterior = nivel;
                    return;
                }
                for (const float v : nivel) {
                    if (maximo < v) {
                        maximo = v;
                        desdeMaximo = k;
                    }
                }
                const float suelo = maximo - 80.0f;
                if (k > 0) {
                    escribirFlujo(g_, grupos_, k, anterior, nivel, suelo);
                    for (int b = 0; b < numBandas; ++b) {
                        // A level that is not a number counts as the lowest, so that its frame is
                        // measured again.
                        if (!(nivel[b] <= std::max(anterior[b], suelo)))
                            previoBajo_[k] = std::min(
                                previoBajo_[k], std::isnan(anterior[b]) ? -INFINITY : anterior[b]);
                    }
                }
                anterior = nivel;
            });
        t.maximo = maximo;
        t.desdeMaximo = desdeMaximo;
    }

    // Measures again, with the final floor of the loudest level `maximo`, the frames of the
    // stretch whose flux a lower floor may have changed. An infinite floor (from infinite
    // samples) makes every clamped band's rise undefined: then all of them are measured
    // again.
    void corregir(NivelesTramas& niveles, const Tramo& t, float maximo) {
        const float suelo = maximo - 80.0f;
        const auto exacta = [&](std::size_t k) {
            return std::isfinite(suelo) && previoBajo_[k] >= suelo;
        };
        const std::size_t hasta = t.maximo == maximo ? t.desdeMaximo : t.k1;
        std::array<float, numBandas> anterior{};
        for (std::size_t k = std::max<std::size_t>(1, t.k0); k < hasta;) {
            if (exacta(k)) {
                ++k;
                continue;
            }
            std::size_t fin = k + 1;
            while (fin < hasta && !exacta(fin))
                ++fin;
            niveles.recorrer(k - 1, fin,
                             [&](std::size_t j, const std::array<float, numBandas>& nivel) {
                                 if (j >= k) escribirFlujo(g_, grupos_, j, anterior, nivel, suelo);
                                 anterior = nivel;
                             });
            k = fin;
        }
    }

private:
    Golpes& g_;
    const Grupos& grupos_;
    std::vector<float> previoBajo_;
};

} // namespace

std::array<double, 66> bordesBandasGolpes() {
    std::array<double, 66> e{};
    e[0] = 30.00000000000005;
    for (int k = 1; k < 66; ++k) {
        const double m = 47.29340817558667 + k * 3126.6194892187063 / 65.0;
        e[k] = 700.0 * (std::pow(10.0, m / 2595.0) - 1.0);
    }
    return e;
}

Golpes envolventeGolpes(std::span<const float> x, double sr) {
    return envolventeGolpes(SenalMono(x), sr);
}

Golpes envolventeGolpes(const SenalMono& x, double sr) {
    Golpes g;
    g.fs = sr / 512.0;
    const std::size_t n = static_cast<std::size_t>(x.size());
    if (n <= 1) return g;

    const std::size_t nh = n / 2;
    if (nh < longitudTrama + 1024) return g;
    auto fft = FFTReal::crear(longitudTrama);
    if (!fft) return g;

    const double srMedio = sr / 2.0;
    const std::size_t tramas = (nh - longitudTrama) / saltoTrama + 1;

    const std::array<double, 66> e = bordesBandasGolpes();
    // The bands are ordered by centre, so each group is a contiguous range.
    Grupos grupos;
    for (int b = 0; b < numBandas; ++b) {
        const double c = e[b + 1];
        if (c < 2000.0) grupos.bajo = b + 1;
        if (c < 150.0) grupos.bomboFin = b + 1;
        if (c > 1500.0 && c < 5000.0) {
            grupos.cajaIni = std::min(grupos.cajaIni, b);
            grupos.cajaFin = b + 1;
        }
    }
    if (grupos.cajaFin == 0) grupos.cajaIni = 0;
    g.todo.assign(tramas, 0.0f);
    g.bajo.assign(tramas, 0.0f);
    g.bombo.assign(tramas, 0.0f);
    g.caja.assign(tramas, 0.0f);

    // Two stretches when the track is long enough to be worth a thread; every stretch has
    // its own transform and buffers.
    const std::size_t partes = tramas >= 2048 ? 2 : 1;
    const auto pesos = pesosBandas(e, srMedio);
    std::vector<NivelesTramas> niveles;
    niveles.reserve(partes);
    niveles.emplace_back(x, std::move(*fft), pesos);
    for (std::size_t p = 1; p < partes; ++p) {
        auto otra = FFTReal::crear(longitudTrama);
        if (!otra) break;
        niveles.emplace_back(x, std::move(*otra), pesos);
    }
    std::vector<Tramo> tramos(niveles.size());
    for (std::size_t p = 0; p < tramos.size(); ++p) {
        tramos[p].k0 = p * tramas / tramos.size();
        tramos[p].k1 = (p + 1) * tramas / tramos.size();
    }

    Flujo flujo(g, grupos, tramas);
    const auto porTramos = [&](const std::function<void(std::size_t)>& f) {
        if (tramos.size() == 1)
            f(0);
        else
            aLaVez({[&] { f(0); }, [&] { f(1); }});
    };
    porTramos([&](std::size_t p) { flujo.medir(niveles[p], tramos[p]); });
    float maximo = -200.0f;
    for (const Tramo& t : tramos)
        maximo = std::max(maximo, t.maximo);
    porTramos([&](std::size_t p) { flujo.corregir(niveles[p], tramos[p], maximo); });
    g.fs = srMedio / static_cast<double>(saltoTrama);
    g.desfase = Golpes::desfaseCalibrado;
    return g;
}

} // namespace tarvela
