#include "sampler/SonidosSampler.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

KitSampler SonidosSampler::preset(int indice) {
    return indice == kitBateria ? bateria() : esenciales();
}

SonidoSintetico SonidosSampler::s(std::string nombre, const std::vector<float>& l,
                                  const std::vector<float>& r) {
    const size_t n = std::min(l.size(), r.size());
    SonidoSintetico sonido{std::move(nombre), std::vector<float>(2 * n)};
    for (size_t j = 0; j < n; ++j) {
        sonido.muestras[2 * j] = l[j];
        sonido.muestras[2 * j + 1] = r[j];
    }
    acabar(sonido.muestras, false);
    return sonido;
}

namespace {

// Scales frames [desde, hasta) of interleaved x, frame j by ganancia(j); a mono sound's right
// samples take its left ones.
template <bool mono, class Ganancia>
void escalar(float* x, size_t desde, size_t hasta, Ganancia ganancia) {
    for (size_t j = desde; j < hasta; ++j) {
        const double gj = ganancia(j);
        x[2 * j] = static_cast<float>(x[2 * j] * gj);
        x[2 * j + 1] = mono ? x[2 * j] : static_cast<float>(x[2 * j + 1] * gj);
    }
}

template <bool mono> void acabarEnSitio(float* x, size_t n) {
    constexpr double techo = 0.89125; // about -1 dBFS
    constexpr size_t fundido = 176;   // about 4 ms
    // The largest magnitude does not depend on the order the samples are read in.
    float pico = 0;
    for (size_t i = 0; i < 2 * n; i += mono ? 2 : 1)
        pico = std::max(pico, std::fabs(x[i]));
    const double g = techo / std::max(static_cast<double>(pico), 1e-9);
    const size_t c = std::min(n, fundido);
    escalar<mono>(x, 0, n - c, [g](size_t) { return g; });
    escalar<mono>(x, n - c, n,
                  [g, n, c](size_t j) { return g * static_cast<double>(n - 1 - j) / c; });
}

} // namespace

void SonidosSampler::acabar(std::vector<float>& m, bool mono) {
    const size_t n = m.size() / 2;
    if (n == 0) return;
    if (mono)
        acabarEnSitio<true>(m.data(), n);
    else
        acabarEnSitio<false>(m.data(), n);
}

} // namespace tarvela
