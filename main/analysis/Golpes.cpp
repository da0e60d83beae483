#include "analysis/Golpes.h"

#include "plataforma/FFTReal.h"
#include "plataforma/senal.h"

#include <algorithm>
#include <cmath>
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
    Golpes g;
    g.fs = sr / 512.0;
    const std::size_t n = x.size();
    if (n <= 1) return g;

    const std::size_t nh = n / 2;
    if (nh < longitudTrama + 1024) return g;
    auto fft = FFTReal::crear(longitudTrama);
    if (!fft) return g;

    std::vector<float> h(nh);
    for (std::size_t i = 0; i < nh; ++i)
        h[i] = (x[2 * i] + x[2 * i + 1]) / 2.0f;
    const double srMedio = sr / 2.0;
    const std::size_t tramas = (nh - longitudTrama) / saltoTrama + 1;

    const std::array<double, 66> e = bordesBandasGolpes();
    const auto bandas = pesosBandas(e, srMedio);
    // The bands are ordered by centre, so each group is a contiguous range.
    int cBajo = 0, bomboFin = 0, cajaIni = numBandas, cajaFin = 0;
    for (int b = 0; b < numBandas; ++b) {
        const double c = e[b + 1];
        if (c < 2000.0) cBajo = b + 1;
        if (c < 150.0) bomboFin = b + 1;
        if (c > 1500.0 && c < 5000.0) {
            cajaIni = std::min(cajaIni, b);
            cajaFin = b + 1;
        }
    }
    if (cajaFin == 0) cajaIni = 0;

    // Band levels in dB of every frame; the scale of window and FFT shifts them all by one
    // constant, which the differences below remove.
    const std::vector<float> ventana = ventanaHann(longitudTrama);
    std::vector<float> niveles(tramas * numBandas);
    std::vector<float> potencia(numBins);
    float maximo = -200.0f;
    auto entrada = fft->entrada();
    for (std::size_t k = 0; k < tramas; ++k) {
        const float* trama = h.data() + k * saltoTrama;
        for (std::size_t i = 0; i < longitudTrama; ++i)
            entrada[i] = trama[i] * ventana[i];
        fft->transformar();
        fft->potencias(potencia);
        float* nivel = niveles.data() + k * numBandas;
        for (int b = 0; b < numBandas; ++b) {
            float s = 0.0f;
            for (const PesoBin& pb : bandas[b])
                s += pb.peso * potencia[pb.bin];
            nivel[b] = 10.0f * std::log10(s + 1e-12f);
            maximo = std::max(maximo, nivel[b]);
        }
    }

    const float suelo = maximo - 80.0f;
    g.todo.assign(tramas, 0.0f);
    g.bajo.assign(tramas, 0.0f);
    g.bombo.assign(tramas, 0.0f);
    g.caja.assign(tramas, 0.0f);
    std::array<float, numBandas> previo{}, subida{};
    for (std::size_t k = 0; k < tramas; ++k) {
        const float* nivel = niveles.data() + k * numBandas;
        for (int b = 0; b < numBandas; ++b) {
            const float c = std::max(nivel[b], suelo);
            subida[b] = k == 0 ? 0.0f : std::max(c - previo[b], 0.0f);
            previo[b] = c;
        }
        if (k == 0) continue;
        g.todo[k] = media(subida, 0, numBandas);
        g.bajo[k] = media(subida, 0, cBajo);
        g.bombo[k] = media(subida, 0, bomboFin);
        g.caja[k] = media(subida, cajaIni, cajaFin);
    }
    g.fs = srMedio / static_cast<double>(saltoTrama);
    g.desfase = Golpes::desfaseCalibrado;
    return g;
}

} // namespace tarvela
