#include "analysis/PerfilesGolpes.h"

#include "analysis/AnalisisMusical.h"
#include "analysis/SenalMono.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvela {

namespace {

// The low band: two low-pass sections at 200 Hz.
constexpr double corteBajo = 200.0;
// The middle band: two band-pass sections at 1.8 kHz, a Q of 0.9.
constexpr double centroMedio = 1800.0;
constexpr double qMedio = 0.9;

using Dobles2 = double __attribute__((vector_size(16)));
using Reales8 = float __attribute__((vector_size(32)));

// Two second-order sections side by side, one in each lane, in transposed direct form II.
class SeccionPar {
public:
    SeccionPar(const std::array<double, 5>& a, const std::array<double, 5>& b)
        : b0_{a[0], b[0]}, b1_{a[1], b[1]}, b2_{a[2], b[2]}, a1_{a[3], b[3]}, a2_{a[4], b[4]} {}
    Dobles2 operator()(Dobles2 x) {
        const Dobles2 y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Dobles2 b0_, b1_, b2_, a1_, a2_, z1_{}, z2_{};
};

// The eight lanes added pairwise, always in this order.
double suma(Reales8 v) {
    const double p0 = double(v[0]) + double(v[1]), p1 = double(v[2]) + double(v[3]);
    const double p2 = double(v[4]) + double(v[5]), p3 = double(v[6]) + double(v[7]);
    return (p0 + p1) + (p2 + p3);
}

// A band-pass section of unit gain at its centre.
std::array<double, 5> pasoBanda(double centro, double q, double sr) {
    const double w = 2 * std::numbers::pi * centro / sr;
    const double alfa = std::sin(w) / (2 * q);
    const double a0 = 1 + alfa;
    return {alfa / a0, 0, -alfa / a0, -2 * std::cos(w) / a0, (1 - alfa) / a0};
}

// The low band's amplitude is taken from its analytic signal, sampled once per block at the
// block's centre: its energy without the ripple at twice the kick's frequency that an energy
// summed over such short blocks shows. The Hilbert transformer is a Blackman-windowed FIR
// of 2·47 + 1 taps at the blocks' rate (1378 Hz at 44.1 kHz), flat within 1.5 % from 30 Hz.
constexpr int mitadHilbert = 47;

std::array<double, mitadHilbert + 1> coeficientesHilbert() {
    std::array<double, mitadHilbert + 1> h{};
    constexpr double pi = 3.14159265358979323846;
    for (int m = 1; m <= mitadHilbert; m += 2) {
        const double x = pi * m / (mitadHilbert + 1);
        h[m] = 2 / (pi * m) * (0.42 + 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
    }
    return h;
}

// What one block adds: the low band at its centre, its energies and its beat number.
struct Bloque {
    double bajo = 0, todo = 0, medio = 0, agudo = 0, beat = NAN;
};

// Blocks reach it in order, a piece at a time; each is folded once the blocks the Hilbert
// transformer needs after it have come (blocks before the first are silent).
class Plegado {
public:
    Plegado(int partes, double beat0, double porVentana, int ventanas)
        : partes_(partes), beat0_(beat0), porVentanaInverso_(1 / porVentana),
          ventanas_(static_cast<std::size_t>(std::max(ventanas, 0)), PerfilesBeat(partes)) {
        for (int i = 0; i < mitadHilbert; ++i)
            agregar({});
        hechos_ = mitadHilbert;
    }

    void agregar(const Bloque& b) {
        bajos_.push_back(b.bajo);
        todos_.push_back(b.todo);
        medios_.push_back(b.medio);
        agudos_.push_back(b.agudo);
        beats_.push_back(b.beat);
    }

    // Folds every block whose following ones have come, and keeps of the rest only what the
    // transformer still needs.
    void plegarListos() {
        static const auto h = coeficientesHilbert();
        const std::size_t fin = bajos_.size() - mitadHilbert;
        if (fin <= hechos_) return;
        // The quadrature of all of them at once, each sum in the order of its taps.
        cuadratura_.assign(fin - hechos_, 0.0);
        for (int m = 1; m <= mitadHilbert; m += 2) {
            const double c = h[static_cast<std::size_t>(m)];
            const double* antes = bajos_.data() + hechos_ - m;
            const double* despues = bajos_.data() + hechos_ + m;
            for (std::size_t j = 0; j < cuadratura_.size(); ++j)
                cuadratura_[j] += c * (antes[j] - despues[j]);
        }
        for (std::size_t j = hechos_; j < fin; ++j)
            plegar(j, cuadratura_[j - hechos_]);
        const auto quitar = static_cast<std::ptrdiff_t>(fin - mitadHilbert);
        for (std::vector<double>* v : {&bajos_, &todos_, &medios_, &agudos_, &beats_})
            v->erase(v->begin(), v->begin() + quitar);
        hechos_ = mitadHilbert;
    }

    // Folds the last blocks, with silence after them.
    std::vector<PerfilesBeat> terminar() {
        for (int i = 0; i < mitadHilbert; ++i)
            agregar({});
        plegarListos();
        return std::move(ventanas_);
    }

private:
    void plegar(std::size_t j, double cuadratura) {
        const double bajo = bajos_[j] * bajos_[j] + cuadratura * cuadratura;
        const double todo = todos_[j], medio = medios_[j], agudo = agudos_[j];
        // Blocks before the first window (or of no beat) and values that are not numbers
        // are left out; from here on every figure is finite and the beat not negative, so
        // truncation is the floor.
        const double beat = beats_[j] - beat0_;
        const double v = beat * porVentanaInverso_;
        if (!(beat >= 0 && v < static_cast<double>(ventanas_.size())) ||
            !std::isfinite(bajo + todo + medio + agudo))
            return;
        PerfilesBeat& p = ventanas_[static_cast<std::size_t>(v)];
        const double enBeat = beat - static_cast<double>(static_cast<int64_t>(beat));
        const int k = std::min(partes_ - 1, static_cast<int>(enBeat * partes_));
        p.bajo[k] += bajo;
        p.todo[k] += todo;
        p.medio[k] += medio;
        p.agudo[k] += agudo;
        ++p.cuenta[k];
    }

    int partes_;
    double beat0_, porVentanaInverso_;
    std::vector<PerfilesBeat> ventanas_;
    // The blocks not yet folded, after the `hechos_` first ones that only the transformer
    // still needs.
    std::vector<double> bajos_, todos_, medios_, agudos_, beats_, cuadratura_;
    std::size_t hechos_ = 0;
};

} // namespace

PerfilesBeat::PerfilesBeat(int partes)
    : bajo(partes), todo(partes), medio(partes), agudo(partes), cuenta(partes) {}

bool PerfilesBeat::vacio() const {
    return std::all_of(cuenta.begin(), cuenta.end(), [](int64_t c) { return c == 0; });
}

PerfilesBeat& PerfilesBeat::operator+=(const PerfilesBeat& otro) {
    for (int k = 0; k < partes() && k < otro.partes(); ++k) {
        bajo[k] += otro.bajo[k];
        todo[k] += otro.todo[k];
        medio[k] += otro.medio[k];
        agudo[k] += otro.agudo[k];
        cuenta[k] += otro.cuenta[k];
    }
    return *this;
}

// The low and middle bands are filtered at an eighth of the rate, from the means of eight
// samples (whose first null, at the new rate, keeps what would fold into the low band far
// down), which cuts their filters' cost eightfold; their two cascades run side by side in the two
// lanes of one vector, and the low band's output at the block's centre goes to the Hilbert
// transformer. The whole band's mean square and the high band's (that of the signal's
// second difference, which rises 12 dB an octave) are summed eight samples at a time in
// single precision, the lanes added in one fixed order.
std::vector<PerfilesBeat> plegarGolpes(const SenalMono& x, double sr,
                                       const std::function<double(double)>& beatDe, int partes,
                                       double beat0, double porVentana, int ventanas) {
    constexpr int64_t octavo = 8, grupos = muestrasBloqueGolpes / octavo;
    const auto bajo = AnalisisMusical::biquad(true, corteBajo, sr / octavo);
    const auto medio = pasoBanda(centroMedio, qMedio, sr / octavo);
    SeccionPar s1(bajo, medio), s2(bajo, medio);
    Plegado plegado(partes, beat0, porVentana, ventanas);
    constexpr int64_t porTrozo = 4096 * muestrasBloqueGolpes;
    std::vector<float> trozo(porTrozo);
    const int64_t n = x.size() / muestrasBloqueGolpes * muestrasBloqueGolpes;
    // The first block of each piece is read from a copy with the two samples before it (the
    // second difference reaches back to them); the others straight from the piece.
    constexpr int antes = 8;
    float primero[antes + muestrasBloqueGolpes] = {};
    float previos[2] = {};
    for (int64_t t0 = 0; t0 < n; t0 += porTrozo) {
        const int64_t m = std::min(porTrozo, n - t0);
        const float* y = x.leer(t0, m, trozo.data());
        for (int64_t i = 0; i < m; i += muestrasBloqueGolpes) {
            const float* b = y + i;
            if (i == 0) {
                primero[antes - 2] = previos[0];
                primero[antes - 1] = previos[1];
                std::memcpy(primero + antes, y, sizeof(float) * muestrasBloqueGolpes);
                b = primero + antes;
            }
            Reales8 e{}, a{};
            for (int j = 0; j < muestrasBloqueGolpes; j += 8) {
                Reales8 v, v1, v2;
                std::memcpy(&v, b + j, sizeof v);
                std::memcpy(&v1, b + j - 1, sizeof v1);
                std::memcpy(&v2, b + j - 2, sizeof v2);
                const Reales8 d = v - (v1 + v1) + v2;
                e += v * v;
                a += d * d;
            }
            Bloque bloque;
            double energiaMedio = 0;
            for (int g = 0; g < grupos; ++g) {
                const float* q = b + g * octavo;
                const double media =
                    ((q[0] + q[1]) + (q[2] + q[3]) + ((q[4] + q[5]) + (q[6] + q[7]))) / 8.0;
                const Dobles2 w = s2(s1(Dobles2{media, media}));
                if (g == grupos / 2) bloque.bajo = w[0];
                energiaMedio += w[1] * w[1];
            }
            bloque.todo = suma(e) / muestrasBloqueGolpes;
            bloque.agudo = suma(a) / muestrasBloqueGolpes;
            bloque.medio = energiaMedio / grupos;
            bloque.beat = beatDe(static_cast<double>(t0 + i + muestrasBloqueGolpes / 2) / sr);
            plegado.agregar(bloque);
        }
        previos[0] = y[m - 2];
        previos[1] = y[m - 1];
        plegado.plegarListos();
    }
    return plegado.terminar();
}

} // namespace tarvela
