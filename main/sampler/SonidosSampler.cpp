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

void SonidosSampler::acabar(std::vector<float>& m, bool mono) {
    constexpr double techo = 0.89125; // about -1 dBFS
    constexpr size_t fundido = 176;   // about 4 ms
    const size_t n = m.size() / 2;
    if (n == 0) return;
    float* x = m.data();
    // The largest magnitude does not depend on the order the samples are read in.
    float pico = 0;
    const size_t paso = mono ? 2 : 1;
    for (size_t i = 0; i < 2 * n; i += paso)
        pico = std::max(pico, std::fabs(x[i]));
    const double g = techo / std::max(static_cast<double>(pico), 1e-9);
    const size_t c = std::min(n, fundido);
    for (size_t j = 0; j < n; ++j) {
        const double ganancia = j < n - c ? g : g * static_cast<double>(n - 1 - j) / c;
        x[2 * j] = static_cast<float>(x[2 * j] * ganancia);
        x[2 * j + 1] = mono ? x[2 * j] : static_cast<float>(x[2 * j + 1] * ganancia);
    }
}

} // namespace tarvela
