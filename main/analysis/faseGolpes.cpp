#include "analysis/faseGolpes.h"

#include "analysis/LecturaGolpes.h"
#include "analysis/PerfilesGolpes.h"
#include "analysis/RejillaBeats.h"
#include "analysis/SenalMono.h"
#include "analysis/TramosGolpes.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

// The track is read in windows of this many beats; a stretch holds the kicks of at least
// `ventanasTramo` of them, at phases no further apart than the shorter of these two.
constexpr int beatsVentana = 8;
constexpr int ventanasTramo = 2;
constexpr double mismaFase = 0.06; // beats
constexpr double mismaFaseSegundos = 0.03;
// A window whose strongest attack holds this much less low band than the loudest of the
// track holds no kick: an intro of pads and hi-hats.
constexpr double bajoSinBombo = 12.0; // dB
// A change of the kicks' phase between windows costs this many points (dB): more than a
// window read a little wrongly loses, less than a part with its kicks elsewhere gains.
constexpr double cambioDeFase = 6.0;
// A stretch's tempo may differ from the reference's by this much (beats per beat): the
// tracker's beats lean a little towards its own first estimate of the tempo.
constexpr double pendienteMaxima = 0.001;
// The tracker's beats keep one tempo when, of its windows of 17 beats (one every 8), at
// least half lie on lines within 15 ms, and nine in ten of those run within 0.4 % of their
// common tempo.
constexpr long ventanaFirme = 17;
constexpr long pasoFirme = 8;
constexpr double rmsFirme = 0.015;
constexpr double derivaFirme = 0.004;

int partesDe(double periodo, double sr) {
    const double partes = std::round(periodo * sr / muestrasBloqueGolpes);
    return partes >= 32 && partes <= 1e6 ? static_cast<int>(partes) : 0;
}

// One straight line through beats that keep one tempo, even across jumps of their phase:
// its period the mean slope of the windows that lie on lines (each fitted without its
// outliers), its origin the first beat. None when the beats do not keep one tempo.
std::optional<RejillaBeats::Recta> rectaFirme(std::span<const double> b) {
    const long n = static_cast<long>(b.size());
    long ventanas = 0;
    std::vector<double> pendientes;
    for (long s = 0; s + ventanaFirme <= n; s += pasoFirme) {
        ++ventanas;
        const auto v = RejillaBeats::rectaRobusta(b, s, s + ventanaFirme - 1);
        if (v.buenos >= 0.9 && v.rms < rmsFirme && v.p > 0) pendientes.push_back(v.p);
    }
    if (pendientes.empty() || 2 * static_cast<long>(pendientes.size()) < ventanas) return {};
    double p = 0;
    for (const double v : pendientes)
        p += v;
    p /= static_cast<double>(pendientes.size());
    std::vector<double> derivas;
    for (const double v : pendientes)
        derivas.push_back(std::abs(v / p - 1));
    std::sort(derivas.begin(), derivas.end());
    if (derivas[derivas.size() * 9 / 10 < derivas.size() ? derivas.size() * 9 / 10
                                                         : derivas.size() - 1] >= derivaFirme)
        return {};
    return RejillaBeats::Recta{b[0], p};
}

// The grid the track is read against: a straight line where the beats keep one tempo, else
// the tracker's own grid.
class Referencia {
public:
    explicit Referencia(const RejillaBeats& rejilla) : rejilla_(rejilla) {
        recta_ = rectaFirme(rejilla.beats());
        const auto& b = rejilla.beats();
        periodo_ = recta_ ? recta_->p : (b.back() - b.front()) / static_cast<double>(b.size() - 1);
    }
    double beat(double t) const { return recta_ ? (t - recta_->a) / recta_->p : rejilla_.beat(t); }
    double tiempo(double b) const {
        return recta_ ? recta_->a + recta_->p * b : rejilla_.tiempo(b);
    }
    double periodo() const { return periodo_; }

private:
    const RejillaBeats& rejilla_;
    std::optional<RejillaBeats::Recta> recta_;
    double periodo_ = 0;
};

// A stretch's phase as a line over the beat numbers.
struct LineaFase {
    double fase = 0, pendiente = 0, centro = 0;
    double en(double k) const { return fase + pendiente * (k - centro); }
};

} // namespace

std::optional<double> faseDeGolpes(const SenalMono& x, double sr,
                                   const std::function<double(double)>& beatDe, double periodo) {
    if (!(periodo > 0) || !std::isfinite(periodo) || !(sr > 0)) return std::nullopt;
    const int partes = partesDe(periodo, sr);
    if (partes == 0) return std::nullopt;
    // One window holding every beat: the beat numbers start far below any the grid gives.
    constexpr double todos = 1e12;
    const auto perfiles = plegarGolpes(
        x, sr, [&](double t) { return beatDe(t) + todos / 2; }, partes, 0, todos, 1);
    const LecturaGolpes l(perfiles[0], periodo);
    if (l.ataques().empty()) return std::nullopt;
    return l.ataques().front().fase;
}

std::vector<double> alinearConGolpes(std::span<const double> beats, const SenalMono& x, double sr) {
    std::vector<double> r(beats.begin(), beats.end());
    const RejillaBeats rejilla(r);
    const double duracion = static_cast<double>(x.size()) / sr;
    const auto fuera = [&](double b) { return !(b >= -1 && b <= duracion + 1); };
    if (!rejilla.valida() || !(sr > 0) || std::any_of(r.begin(), r.end(), fuera) ||
        !std::is_sorted(r.begin(), r.end()))
        return r;
    const Referencia ref(rejilla);
    const double periodo = ref.periodo();
    const int partes = partesDe(periodo, sr);
    if (partes == 0) return r;
    const double primero = std::floor(ref.beat(r.front())) - 1;
    const double ultimo = std::ceil(ref.beat(r.back())) + 1;
    // Beats of another track, or a tempo far from theirs, are nothing to read here.
    if (!(ultimo - primero < 4 * (duracion / periodo + 8))) return r;
    const int ventanas = static_cast<int>(std::ceil((ultimo - primero + 1) / beatsVentana));
    const auto perfiles = plegarGolpes(
        x, sr, [&](double t) { return ref.beat(t); }, partes, primero, beatsVentana, ventanas);

    std::vector<std::vector<LecturaGolpes::Ataque>> lecturas(ventanas);
    double fuerte = -INFINITY;
    for (int w = 0; w < ventanas; ++w) {
        lecturas[w] = LecturaGolpes(perfiles[w], periodo).ataques();
        if (!lecturas[w].empty()) fuerte = std::max(fuerte, lecturas[w].front().nivel);
    }
    std::vector<std::vector<CandidatoGolpe>> candidatos(ventanas);
    for (int w = 0; w < ventanas; ++w)
        if (!lecturas[w].empty() && lecturas[w].front().nivel >= fuerte - bajoSinBombo)
            for (const auto& a : lecturas[w])
                candidatos[w].push_back({a.fase, a.puntos()});
    const double tolerancia = std::min(mismaFase, mismaFaseSegundos / periodo);
    const std::vector<TramoGolpes> tramos =
        tramosDeGolpes(candidatos, tolerancia, cambioDeFase, ventanasTramo);
    if (tramos.empty()) return r;

    // Each stretch placed on all its kicks at once; its tempo from the kick of each window.
    const auto centro = [&](int w) { return primero + (w + 0.5) * beatsVentana - 0.5; };
    std::vector<LineaFase> lineas;
    for (const TramoGolpes& t : tramos) {
        PerfilesBeat suma(partes);
        double sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
        for (int w = t.primera; w <= t.ultima; ++w) {
            if (candidatos[w].empty()) continue;
            std::optional<double> d;
            for (const auto& a : lecturas[w]) {
                const double e = envolverFase(a.fase - t.fase);
                if (std::abs(e) <= tolerancia && (!d || std::abs(e) < std::abs(*d))) d = e;
            }
            if (!d) continue;
            suma += perfiles[w];
            const double px = centro(w), py = t.fase + *d;
            sx += px;
            sy += py;
            sxx += px * px;
            sxy += px * py;
            ++n;
        }
        LineaFase l{t.fase, 0, n > 0 ? sx / n : centro(t.primera)};
        if (const auto f = LecturaGolpes(suma, periodo).inicioCerca(t.fase, tolerancia))
            l.fase = *f;
        const double vx = sxx - sx * sx / std::max(n, 1.0);
        if (n >= 3 && vx > 0)
            l.pendiente = std::clamp((sxy - sx * sy / n) / vx, -pendienteMaxima, pendienteMaxima);
        lineas.push_back(l);
    }

    // Each beat at its stretch's phase, else at the nearest stretch's line continued.
    const auto lineaDe = [&](int w) {
        std::size_t i = 0;
        while (i + 1 < tramos.size() && tramos[i].ultima < w &&
               tramos[i + 1].primera - w <= w - tramos[i].ultima)
            ++i;
        return lineas[i];
    };
    const double desde = std::max(0.0, r.front() - periodo / 2);
    const double hasta = std::min(duracion, r.back() + periodo / 2);
    std::vector<double> alineados;
    alineados.reserve(r.size() + 2);
    std::optional<double> anterior;
    for (double k = primero; k <= ultimo; ++k) {
        const int w =
            std::clamp(static_cast<int>(std::floor((k - primero) / beatsVentana)), 0, ventanas - 1);
        double fase = lineaDe(w).en(k);
        // Unwrapped, so that where stretches meet a beat moves by at most half a beat.
        if (anterior) fase += std::round(*anterior - fase);
        anterior = fase;
        const double t = ref.tiempo(k + fase);
        if (t >= desde && t <= hasta) alineados.push_back(t);
    }
    if (alineados.size() < 8) return r;
    return alineados;
}

} // namespace tarvela
