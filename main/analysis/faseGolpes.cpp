#include "analysis/faseGolpes.h"

#include "analysis/AnalisisMusical.h"
#include "analysis/RejillaBeats.h"
#include "analysis/SenalMono.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvela {

namespace {

// Blocks of 32 samples (0.73 ms at 44.1 kHz): the time resolution of the profiles.
constexpr int64_t muestrasBloque = 32;
// The low band of the band analysis: two low-pass sections at 200 Hz.
constexpr double corteBajo = 200.0;
// How late the start of an attack comes out of the two sections, in seconds.
constexpr double retardoBajo = 0.001;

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

// A pulse is a rise of the level, in dB: one of a kick out of a bass note's tail is
// steeper than the bass note's out of the kick's. A band shows a pulse when its steepest
// rise reaches this, and the pulse stands out over the whole beat when no other rise more
// than a tenth of a beat away reaches this share of it.
constexpr double pulsoMinimo = 3.0; // dB
constexpr double dominio = 0.4;
// Without a pulse that stands out, the grid keeps to its own beats: it takes the start
// closest to them of the pulses at least this share as strong as the band's strongest,
// when that lies within the shorter of these two of them.
constexpr double pulsoCercano = 0.25;
constexpr double cercaDeLaRejilla = 0.125; // beats
constexpr double cercaDeLaRejillaSegundos = 0.06;
// A pulse of the whole band and one of the low band this close, in seconds, are one.
constexpr double conElBajo = 0.02;

class Seccion {
public:
    explicit Seccion(const std::array<double, 5>& c)
        : b0_(c[0]), b1_(c[1]), b2_(c[2]), a1_(c[3]), a2_(c[4]) {}
    double operator()(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_, z1_ = 0, z2_ = 0;
};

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

// Mean energy of the low band and of the whole band at each phase of the beat, in `bins`
// equal parts of it. Blocks reach it in order; each is folded once the blocks the Hilbert
// transformer needs after it have come.
class Plegado {
public:
    explicit Plegado(int bins) : bajo_(bins), todo_(bins), cuenta_(bins) {}

    // A block: the low band at its centre, the block's mean square and its beat number.
    void agregar(double bajo, double energia, double beat) {
        const std::size_t i = static_cast<std::size_t>(n_ % ventana);
        for (const std::size_t j : {i, i + ventana}) {
            bajo_en_[j] = bajo;
            energia_[j] = energia;
            beat_[j] = beat;
        }
        ++n_;
        if (n_ > mitadHilbert) plegar(i + 1);
    }

    // Folds the last blocks, with silence after them. Empty profiles when no block lay on
    // the grid.
    std::pair<std::vector<double>, std::vector<double>> terminar() {
        for (int i = 0; i < mitadHilbert; ++i)
            agregar(0, 0, NAN);
        const auto lleno =
            std::find_if(cuenta_.begin(), cuenta_.end(), [](int64_t c) { return c > 0; });
        if (lleno == cuenta_.end()) return {};
        // A part of the beat no block fell in takes the level of the part before it.
        const int bins = static_cast<int>(cuenta_.size());
        const int k0 = static_cast<int>(lleno - cuenta_.begin());
        double previoBajo = 0, previoTodo = 0;
        for (int i = 0; i < bins; ++i) {
            const int k = (k0 + i) % bins;
            if (cuenta_[k] > 0) {
                previoBajo = bajo_[k] /= static_cast<double>(cuenta_[k]);
                previoTodo = todo_[k] /= static_cast<double>(cuenta_[k]);
            } else {
                bajo_[k] = previoBajo;
                todo_[k] = previoTodo;
            }
        }
        return {std::move(bajo_), std::move(todo_)};
    }

private:
    static constexpr std::size_t ventana = 2 * mitadHilbert + 1;

    // Folds the block in the middle of the last `ventana` ones, which lie in order from
    // `desde` on.
    void plegar(std::size_t desde) {
        static const auto h = coeficientesHilbert();
        const double* w = bajo_en_.data() + desde + mitadHilbert;
        // Four running sums, so that the additions need not wait on each other.
        static_assert((mitadHilbert + 1) % 8 == 0);
        double q0 = 0, q1 = 0, q2 = 0, q3 = 0;
        for (int m = 1; m <= mitadHilbert; m += 8) {
            q0 += h[m] * (w[-m] - w[m]);
            q1 += h[m + 2] * (w[-m - 2] - w[m + 2]);
            q2 += h[m + 4] * (w[-m - 4] - w[m + 4]);
            q3 += h[m + 6] * (w[-m - 6] - w[m + 6]);
        }
        const double cuadratura = (q0 + q1) + (q2 + q3);
        const double b = beat_[desde + mitadHilbert];
        const double eb = w[0] * w[0] + cuadratura * cuadratura;
        const double et = energia_[desde + mitadHilbert];
        if (!std::isfinite(b) || !std::isfinite(eb) || !std::isfinite(et)) return;
        const int bins = static_cast<int>(cuenta_.size());
        const int k = std::min(bins - 1, static_cast<int>((b - std::floor(b)) * bins));
        bajo_[k] += eb;
        todo_[k] += et;
        ++cuenta_[k];
    }

    std::vector<double> bajo_, todo_;
    std::vector<int64_t> cuenta_;
    // The last blocks' values, each at its number modulo the window and again a window
    // later, so that the last `ventana` of them always lie in order (blocks before the
    // first are silent).
    std::array<double, 2 * ventana> bajo_en_{}, energia_{}, beat_{};
    int64_t n_ = 0;
};

struct Perfiles {
    std::vector<double> bajo, todo;
};

// The low band is filtered at a quarter of the rate, from the means of four samples (whose
// first null, at the new rate, keeps what would fold into the low band 35 dB down), which
// quarters the filter's cost; its output at the block's centre goes to the Hilbert
// transformer. The whole band's mean square is summed in four running sums.
Perfiles plegar(const SenalMono& x, double sr, const std::function<double(double)>& beatDe,
                int bins) {
    constexpr int64_t cuarto = 4, grupos = muestrasBloque / cuarto;
    const auto c = AnalisisMusical::biquad(true, corteBajo, sr / cuarto);
    Seccion s1(c), s2(c);
    Plegado plegado(bins);
    constexpr int64_t porTrozo = 4096 * muestrasBloque;
    std::vector<float> trozo(porTrozo);
    const int64_t n = x.size() / muestrasBloque * muestrasBloque;
    for (int64_t t0 = 0; t0 < n; t0 += porTrozo) {
        const int64_t m = std::min(porTrozo, n - t0);
        const float* y = x.leer(t0, m, trozo.data());
        for (int64_t i = 0; i < m; i += muestrasBloque) {
            const float* b = y + i;
            double centro = 0;
            double e[cuarto] = {};
            for (int64_t g = 0; g < grupos; ++g) {
                double suma = 0;
                for (int64_t j = 0; j < cuarto; ++j) {
                    const double v = b[g * cuarto + j];
                    suma += v;
                    e[j] += v * v;
                }
                const double w = s2(s1(suma / cuarto));
                if (g == grupos / 2) centro = w;
            }
            const double energia = (e[0] + e[1] + e[2] + e[3]) / muestrasBloque;
            const double t = static_cast<double>(t0 + i + muestrasBloque / 2) / sr;
            plegado.agregar(centro, energia, beatDe(t));
        }
    }
    auto [bajo, todo] = plegado.terminar();
    return {std::move(bajo), std::move(todo)};
}

// One band's folded profile: smoothed, its rises and the onsets of its pulses.
class Banda {
public:
    struct Pulso {
        int k = 0;         // part of the beat where it rises most steeply
        double subida = 0; // that rise, in dB
    };

    // `piso`: the level below which the band counts as silent.
    Banda(const std::vector<double>& perfil, double segundosPorParte, double piso)
        : n_(static_cast<int>(perfil.size())), seg_(segundosPorParte),
          ancho_(suavizado(perfil, partes(anchoPulsos))),
          fino_(suavizado(perfil, partes(anchoInicio))) {
        const int h = partes(pasoSubida);
        std::vector<double> d(n_);
        for (int k = 0; k < n_; ++k)
            d[k] = 10 * std::log10((ancho_[k] + piso) / (ancho_[en(k - h)] + piso));
        for (int k = 0; k < n_; ++k)
            if (d[k] > 0 && d[k] >= d[en(k - 1)] && d[k] > d[en(k + 1)])
                pulsos_.push_back({k, d[k]});
        std::stable_sort(pulsos_.begin(), pulsos_.end(),
                         [](const Pulso& a, const Pulso& b) { return a.subida > b.subida; });
    }

    // Pulses, the steepest rise first.
    const std::vector<Pulso>& pulsos() const { return pulsos_; }

    bool conPulso() const { return !pulsos_.empty() && pulsos_[0].subida >= pulsoMinimo; }

    // Whether the steepest pulse stands out over every other part of the beat.
    bool destaca() const {
        const int lejos = std::max(1, n_ / 10);
        for (std::size_t i = 1; i < pulsos_.size(); ++i)
            if (distancia(pulsos_[i].k, pulsos_[0].k) > lejos)
                return pulsos_[i].subida <= dominio * pulsos_[0].subida;
        return true;
    }

    // Of the pulses at least pulsoCercano as strong as the strongest, the start closest to
    // the phase `fase`, if one lies within `cerca` beats of it; none without a pulse.
    std::optional<double> inicioCercano(double fase, double cerca) const {
        if (!conPulso()) return std::nullopt;
        std::optional<double> mejor;
        double menor = cerca;
        for (const Pulso& p : pulsos_) {
            if (p.subida < pulsoCercano * pulsos_[0].subida) break;
            const double f = inicio(p);
            const double d = std::abs(envolver(f - fase));
            if (d <= menor) {
                menor = d;
                mejor = f;
            }
        }
        return mejor;
    }

    // Where the pulse's attack starts, in beats from the grid's beats (−0.5 … 0.5). Back
    // from the steepest rise, the finer profile falls through the attack to its foot: the
    // last part at or below the threshold above the level before the rise, or, where the
    // tail of an earlier note ripples above that, the valley before the profile climbs
    // again by more than a small part of the pulse.
    double inicio(const Pulso& p) const {
        const int h = partes(pasoSubida), antes = partes(antesSubida);
        double cima = ancho_[p.k], fondo = ancho_[p.k];
        for (int j = 0; j <= partes(hastaCima); ++j)
            cima = std::max(cima, ancho_[en(p.k + j)]);
        for (int j = 0; j <= h + antes; ++j)
            fondo = std::min(fondo, ancho_[en(p.k - j)]);
        const double altura = cima - fondo;
        const double umbral = fondo + parteAtaque * parteAtaque * altura;
        double k = p.k - h / 2.0;
        if (altura > 0) {
            double minimo = fino_[p.k];
            int enMinimo = p.k;
            k = enMinimo;
            for (int c = p.k; c >= p.k - h - antes; --c) {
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
        return envolver((k + 0.5) / n_);
    }

    // A phase brought into −0.5 … 0.5.
    static double envolver(double fase) { return fase - std::floor(fase + 0.5); }

private:
    int en(int k) const { return ((k % n_) + n_) % n_; }
    int partes(double segundos) const {
        return std::max(1, static_cast<int>(std::lround(segundos / seg_)));
    }
    int distancia(int a, int b) const {
        const int d = en(a - b);
        return std::min(d, n_ - d);
    }
    // The profile averaged over the 2w + 1 parts around each part, around the beat.
    std::vector<double> suavizado(const std::vector<double>& perfil, int w) const {
        std::vector<double> s(n_);
        for (int k = 0; k < n_; ++k) {
            double suma = 0;
            for (int j = -w; j <= w; ++j)
                suma += perfil[en(k + j)];
            s[k] = suma / (2 * w + 1);
        }
        return s;
    }

    int n_;
    double seg_;
    std::vector<double> ancho_, fino_;
    std::vector<Pulso> pulsos_;
};

} // namespace

std::optional<FaseGolpes> faseDeGolpes(const SenalMono& x, double sr,
                                       const std::function<double(double)>& beatDe,
                                       double periodo) {
    if (!(periodo > 0) || !std::isfinite(periodo) || !(sr > 0)) return std::nullopt;
    const double partes = std::round(periodo * sr / muestrasBloque);
    if (!(partes >= 32) || partes > 1e6) return std::nullopt;
    const int bins = static_cast<int>(partes);
    const Perfiles p = plegar(x, sr, beatDe, bins);
    if (p.bajo.empty()) return std::nullopt;
    const double seg = periodo / bins;
    // A level far below the whole band's mean counts as that level: a rise out of silence
    // is then no steeper than one out of a quiet background, and a low band that holds
    // only what leaks into it from above shows no pulse.
    double suma = 0;
    for (const double v : p.todo)
        suma += v;
    const double piso = 1e-3 * suma / bins + 1e-30;
    const Banda bajo(p.bajo, seg, piso), todo(p.todo, seg, piso);
    // The low band lags the signal by its filter's delay.
    const double retraso = retardoBajo / periodo;
    // The whole band's short blocks ripple with a kick's frequency: a pulse of it starts where
    // the low band's pulse with it starts, when it has one.
    const auto desdeTodo = [&](double f) {
        const auto g = bajo.inicioCercano(f, conElBajo / periodo);
        return FaseGolpes{g ? *g - retraso : f, false};
    };
    if (bajo.conPulso() && bajo.destaca())
        return FaseGolpes{bajo.inicio(bajo.pulsos()[0]) - retraso, true};
    if (todo.conPulso() && todo.destaca()) return desdeTodo(todo.inicio(todo.pulsos()[0]));
    const double cerca = std::min(cercaDeLaRejilla, cercaDeLaRejillaSegundos / periodo);
    if (const auto f = bajo.inicioCercano(0, cerca)) return FaseGolpes{*f - retraso, true};
    if (const auto f = todo.inicioCercano(0, cerca)) return desdeTodo(*f);
    return std::nullopt;
}

std::vector<double> alinearConGolpes(std::span<const double> beats, const SenalMono& x, double sr) {
    std::vector<double> r(beats.begin(), beats.end());
    const RejillaBeats rejilla(r);
    if (!rejilla.valida()) return r;
    const double periodo = (r.back() - r.front()) / static_cast<double>(r.size() - 1);
    // A grid of fixed tempo is its line: the beat number it gives, without looking for the
    // beat at each time.
    const auto recta = rejilla.globalFijo();
    const auto f = faseDeGolpes(
        x, sr, [&](double t) { return recta ? (t - recta->a) / recta->p : rejilla.beat(t); },
        periodo);
    if (!f) return r;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const double b = static_cast<double>(i);
        r[i] += rejilla.tiempo(b + f->fase) - rejilla.tiempo(b);
    }
    return r;
}

} // namespace tarvela
