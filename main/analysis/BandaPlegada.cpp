#include "analysis/BandaPlegada.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// Measures on the folded profiles, in seconds. The pulses are found on a profile smoothed
// over a few milliseconds, the start of an attack on one smoothed far less.
constexpr double anchoPulsos = 0.003;  // half the width of the first smoothing
constexpr double anchoInicio = 0.0005; // half the width of the second
constexpr double pasoSubida = 0.01;    // a rise is measured over this step
constexpr double hastaCima = 0.06;     // the attack's peak lies within this after its rise
constexpr double antesSubida = 0.04;   // the level before an attack, looked for in this
// An attack starts where its amplitude above the level before it first passes this share of
// its peak amplitude: early enough for a soft attack, late enough to leave the noise behind.
constexpr double parteAtaque = 0.15;
// How far the finer profile may climb again, in parts of the pulse's height, before the
// valley behind it counts as the attack's foot.
constexpr double repunte = 0.25;

} // namespace

BandaPlegada::BandaPlegada(const std::vector<double>& perfil, double segundosPorParte, double piso)
    : n_(static_cast<int>(perfil.size())), seg_(segundosPorParte), piso_(piso),
      ancho_(suavizado(perfil, enPartes(anchoPulsos))),
      fino_(suavizado(perfil, enPartes(anchoInicio))), subida_(n_) {
    const int h = enPartes(pasoSubida);
    for (int k = 0; k < n_; ++k)
        subida_[k] = 10 * std::log10((ancho_[k] + piso) / (ancho_[en(k - h)] + piso));
    for (int k = 0; k < n_; ++k)
        if (subida_[k] > 0 && subida_[k] >= subida_[en(k - 1)] && subida_[k] > subida_[en(k + 1)])
            pulsos_.push_back({k, subida_[k]});
    std::stable_sort(pulsos_.begin(), pulsos_.end(),
                     [](const Pulso& a, const Pulso& b) { return a.subida > b.subida; });
}

int BandaPlegada::enPartes(double segundos) const {
    return std::max(1, static_cast<int>(std::lround(segundos / seg_)));
}

int BandaPlegada::distancia(int a, int b) const {
    const int d = en(a - b);
    return std::min(d, n_ - d);
}

const BandaPlegada::Pulso* BandaPlegada::pulsoCerca(int k, int radio, double minimo) const {
    for (const Pulso& p : pulsos_) {
        if (p.subida < minimo) return nullptr;
        if (distancia(p.k, k) <= radio) return &p;
    }
    return nullptr;
}

double BandaPlegada::db(int k) const {
    return 10 * std::log10(ancho_[en(k)] + piso_);
}

double BandaPlegada::dbMedio(int k, int desde, int hasta) const {
    double suma = 0;
    for (int j = desde; j <= hasta; ++j)
        suma += ancho_[en(k + j)];
    return 10 * std::log10(suma / std::max(1, hasta - desde + 1) + piso_);
}

double BandaPlegada::dbMaximo() const {
    return 10 * std::log10(*std::max_element(ancho_.begin(), ancho_.end()) + piso_);
}

double BandaPlegada::inicio(const Pulso& p) const {
    const int h = enPartes(pasoSubida), antes = enPartes(antesSubida);
    double cima = ancho_[p.k], fondo = ancho_[p.k];
    for (int j = 0; j <= enPartes(hastaCima); ++j)
        cima = std::max(cima, ancho_[en(p.k + j)]);
    for (int j = 0; j <= h + antes; ++j)
        fondo = std::min(fondo, ancho_[en(p.k - j)]);
    const double altura = cima - fondo;
    const double umbral = fondo + parteAtaque * parteAtaque * altura;
    double k = p.k - h / 2.0;
    if (altura > 0) {
        // A sharp attack peaks before the steepest rise of the smoother profile: the walk
        // back starts from the finer profile's top within the rise.
        int desde = p.k;
        for (int c = p.k - 1; c >= p.k - h; --c)
            if (fino_[en(c)] > fino_[en(desde)]) desde = c;
        double minimo = fino_[en(desde)];
        int enMinimo = desde;
        k = enMinimo;
        for (int c = desde; c >= p.k - h - antes; --c) {
            const double v = fino_[en(c)];
            if (v <= umbral) {
                const double w = fino_[en(c + 1)];
                k = c + (w > v ? (umbral - v) / (w - v) : 0.0);
                break;
            }
            if (v < minimo) {
                minimo = v;
                enMinimo = c;
            } else if (v > minimo + repunte * altura) {
                break;
            }
            k = enMinimo;
        }
    }
    // The profile's part k holds the blocks whose centres fall in it.
    const double f = k + 0.5;
    return f - n_ * std::floor(f / n_ + 0.5);
}

std::vector<double> BandaPlegada::suavizado(const std::vector<double>& perfil, int w) const {
    // The profile continued w parts on either side, so that the sums need no wrapping.
    std::vector<double> ext(static_cast<std::size_t>(n_ + 2 * w));
    for (int k = -w; k < n_ + w; ++k)
        ext[static_cast<std::size_t>(k + w)] = perfil[static_cast<std::size_t>(en(k))];
    std::vector<double> s(n_);
    for (int k = 0; k < n_; ++k) {
        double suma = 0;
        for (int j = 0; j <= 2 * w; ++j)
            suma += ext[static_cast<std::size_t>(k + j)];
        s[k] = suma / (2 * w + 1);
    }
    return s;
}

} // namespace tarvela
