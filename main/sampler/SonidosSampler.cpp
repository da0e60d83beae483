#include "sampler/SonidosSampler.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

KitSampler SonidosSampler::preset(int indice) {
    return indice == kitBateria ? bateria() : esenciales();
}

SonidoSintetico SonidosSampler::s(std::string nombre, const std::vector<float>& l,
                                  const std::vector<float>& r) {
    constexpr double techo = 0.89125; // about -1 dBFS
    constexpr size_t fundido = 176;   // about 4 ms
    SonidoSintetico sonido{std::move(nombre), {}};
    const size_t n = std::min(l.size(), r.size());
    if (n == 0) return sonido;
    float pico = 0;
    for (size_t j = 0; j < n; ++j)
        pico = std::max({pico, std::fabs(l[j]), std::fabs(r[j])});
    const double g = techo / std::max(static_cast<double>(pico), 1e-9);
    const size_t c = std::min(n, fundido);
    sonido.muestras.resize(2 * n);
    for (size_t j = 0; j < n; ++j) {
        const double ganancia = j < n - c ? g : g * static_cast<double>(n - 1 - j) / c;
        sonido.muestras[2 * j] = static_cast<float>(l[j] * ganancia);
        sonido.muestras[2 * j + 1] = static_cast<float>(r[j] * ganancia);
    }
    return sonido;
}

} // namespace tarvela
