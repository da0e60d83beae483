// The deck's loop tools: auto loops, manual in and out, reloop, saved loops, rolls, the XY
// loop pad, beat jumps, the slicer pads and the loop from a hot cue.
//
// Lengths are beats along the deck's grid and become seconds through it (mover, beatEn,
// tiempoDe), so that a loop keeps its beats where the tempo varies; seconds become frames
// only inside the player's lock.

#include "decks/Deck.h"

#include "decks/Motor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvela {

namespace {

constexpr double loopMinimo = 1.0 / 32; // beats
constexpr double loopMaximo = 64;       // beats
// A loop out this close to its in point is no loop.
constexpr double loopManualMinimo = 0.01; // seconds
// Beats back from the playhead where a loop out without an in point starts.
constexpr double loopOutSinIn = 4;
// Two loop starts this close are the same loop.
constexpr double mismoInicio = 0.001; // seconds
// The roll lengths of the XY loop pad, left to right, in beats.
constexpr std::array<double, 5> rollsPad{1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1};
// A length below one beat is written as a fraction with at most this denominator, when it is
// one within this tolerance (of the numerator).
constexpr int denominadorMaximo = 64;
constexpr double toleranciaFraccion = 1e-6;

bool indiceLoop(int i) {
    return i >= 0 && i < Deck::numCues;
}

} // namespace

QString formatoBeats(double b) {
    if (!(b > 0) || !std::isfinite(b)) return QStringLiteral("0");
    if (b >= 1) return QString::asprintf(b == std::round(b) ? "%.0f" : "%.1f", b);
    // A fraction of a beat as the fraction it is, in lowest terms ("3/4", "3/8", "1/16"), so
    // that 3/4 is not shown as a whole beat; a length that is no such fraction (a manual loop)
    // as one over its rounded reciprocal.
    for (int d = 2; d <= denominadorMaximo; ++d) {
        const double n = b * d;
        if (std::fabs(n - std::round(n)) < toleranciaFraccion)
            return QString::number(std::llround(n)) + QLatin1Char('/') + QString::number(d);
    }
    return QStringLiteral("1/") + QString::number(std::lround(1 / b));
}

void Deck::ponerLoop(double desde, double beats) {
    if (!pista_ || !std::isfinite(desde) || !std::isfinite(beats)) return;
    double ini = std::max(desde, 0.0);
    double fin = mover(ini, beats);
    if (fin > duracion_) {
        // Pushed back so that it ends at the track end with its length in beats.
        fin = duracion_;
        ini = std::max(mover(duracion_, -beats), 0.0);
    }
    DeckRT& r = *rt_;
    r.candado.con([&] { r.ponerLoop(ini * r.sr, fin * r.sr); });
    ponerLoopBeats(beats);
    ultimoLoopGuardado_ = {ini, fin};
    leerLoop();
}

double Deck::inicioDeLoop(double t, double beats) const {
    if (!(bpm() > 0) || !motor_ || !motor_->prefs().cuantizarLoops) return t;
    const double q = std::min(beats, 1.0);
    if (!(q > 0)) return t;
    const double e = beatEn(t) / q;
    const double k = std::ceil(e) - e < 0.125 ? std::ceil(e) : std::floor(e);
    return std::max(tiempoDe(k * q), 0.0);
}

void Deck::autoLoop(std::optional<double> beats) {
    leerLoop();
    const double b = beats.value_or(loopBeats_);
    if (loopActivo_ && (!beats || std::fabs(b - loopBeats_) < 0.0001)) {
        loopOff();
        return;
    }
    ponerLoop(loopActivo_ ? loopIni_ : inicioDeLoop(posicionAhora(), b), b);
}

void Deck::loopOff() {
    DeckRT& r = *rt_;
    r.candado.con([&] { r.quitarLoop(); });
    leerLoop();
}

void Deck::loopMitad() {
    leerLoop();
    const double n = std::max(loopBeats_ * 0.5, loopMinimo);
    if (loopActivo_)
        ponerLoop(loopIni_, n);
    else
        ponerLoopBeats(n);
}

void Deck::loopDoble() {
    leerLoop();
    const double n = std::min(loopBeats_ * 2, loopMaximo);
    if (loopActivo_)
        ponerLoop(loopIni_, n);
    else
        ponerLoopBeats(n);
}

void Deck::loopIn() {
    loopInManual_ = cuantizar(posicionAhora());
}

void Deck::loopOut() {
    const double a = posicionAhora();
    const double ini = loopInManual_ ? *loopInManual_ : std::max(mover(a, -loopOutSinIn), 0.0);
    const double fin = cuantizar(a);
    if (!(fin > ini + loopManualMinimo)) return;
    DeckRT& r = *rt_;
    r.candado.con([&] { r.ponerLoop(ini * r.sr, fin * r.sr); });
    r.candado.con([&] { r.saltar(ini * r.sr, true); });
    ponerLoopBeats(beatEn(fin) - beatEn(ini));
    ultimoLoopGuardado_ = {ini, fin};
    loopInManual_.reset();
    leerLoop();
}

void Deck::reloop() {
    if (!ultimoLoopGuardado_) return;
    const auto [ini, fin] = *ultimoLoopGuardado_;
    DeckRT& r = *rt_;
    r.candado.con([&] {
        r.ponerLoop(ini * r.sr, fin * r.sr);
        r.saltar(ini * r.sr, true);
    });
    leerLoop();
}

void Deck::bounce(double beats, bool presionado) {
    if (!pista_) return;
    DeckRT& r = *rt_;
    if (presionado) {
        if (!std::isfinite(beats)) return;
        // A second roll pressed over a held one keeps the loop from before the first, which
        // the release puts back.
        leerLoop();
        if (!bounceActivo_) loopAntesDeBounce_ = LoopPrevio{loopActivo_, loopIni_, loopFin_};
        r.candado.con([&] { r.iniciarSlip(true); });
        const double ini = inicioDeLoop(posicionAhora(), beats);
        const double fin = mover(ini, beats);
        r.candado.con([&] { r.ponerLoop(ini * r.sr, fin * r.sr); });
        bounceActivo_ = true;
    } else if (bounceActivo_) {
        bounceActivo_ = false;
        const std::optional<LoopPrevio> previo = std::exchange(loopAntesDeBounce_, std::nullopt);
        r.candado.con([&] {
            r.quitarLoop();
            r.terminarSlip();
            if (previo && previo->activo) r.ponerLoop(previo->ini * r.sr, previo->fin * r.sr);
        });
    }
    leerLoop();
}

void Deck::padLoop(double x, double y, bool presionado) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    double f = 0;
    if (presionado) {
        const auto idx = static_cast<size_t>(std::clamp(5 * x, 0.0, 4.0));
        const double b = rollsPad[idx];
        if (bounceActivo_) {
            // A held roll keeps its start and takes the new length.
            const double ini = loopIni_;
            const double fin = mover(ini, b);
            DeckRT& r = *rt_;
            r.candado.con([&] { r.ponerLoop(ini * r.sr, fin * r.sr); });
            leerLoop();
        } else {
            bounce(b, true);
        }
        f = std::clamp(2 * y - 1, -1.0, 1.0);
    } else {
        bounce(0, false);
    }
    mezcla_->ponerFiltro(f);
}

void Deck::guardarLoop(int i) {
    if (!indiceLoop(i)) return;
    leerLoop();
    if (!loopActivo_) {
        ponerMensaje(QStringLiteral("Activa un loop para guardarlo"));
        return;
    }
    Loops l = loops_;
    l[size_t(i)] = LoopGuardado{loopIni_, loopFin_, formatoBeats(loopBeats_)};
    ponerLoops(l);
    guardarLoops();
}

void Deck::activarLoop(int i) {
    if (!indiceLoop(i)) return;
    const std::optional<LoopGuardado> l = loops_[size_t(i)];
    if (!l) {
        guardarLoop(i);
        return;
    }
    leerLoop();
    DeckRT& r = *rt_;
    if (loopActivo_ && std::fabs(loopIni_ - l->inicio) < mismoInicio) {
        // The running saved loop pressed again ends it.
        r.candado.con([&] { r.quitarLoop(); });
    } else {
        r.candado.con([&] {
            r.ponerLoop(l->inicio * r.sr, l->fin * r.sr);
            r.saltar(l->inicio * r.sr, true);
        });
        ponerLoopBeats(beatEn(l->fin) - beatEn(l->inicio));
        ultimoLoopGuardado_ = {l->inicio, l->fin};
    }
    leerLoop();
}

void Deck::borrarLoop(int i) {
    if (!indiceLoop(i)) return;
    Loops l = loops_;
    l[size_t(i)].reset();
    ponerLoops(l);
    guardarLoops();
}

void Deck::guardarLoops() {
    std::vector<std::optional<LoopGuardado>> v(loops_.begin(), loops_.end());
    guardarEnPista([v = std::move(v)](Pista& p) { p.loops = v; });
}

void Deck::saltar(double n) {
    if (!pista_ || !std::isfinite(n)) return;
    const double d = n * saltoBeats_;
    leerLoop();
    // From the read head, not from what is heard now: the jump lands on the next output
    // frame, and counting from the heard position would lose the output latency from the
    // beat's phase at every jump.
    DeckRT& r = *rt_;
    const double cabeza = r.candado.con([&] { return r.posEnSalida() / r.sr; });
    if (!loopActivo_) {
        buscar(mover(cabeza, d));
        return;
    }
    // The loop and the playhead move together, in one step for the render thread.
    const double a = mover(loopIni_, d);
    const double b = mover(loopFin_, d);
    const double t = mover(cabeza, d);
    r.candado.con([&] {
        r.ponerLoop(a * r.sr, b * r.sr);
        r.saltar(t * r.sr, true);
    });
    leerLoop();
}

void Deck::slice(int i, bool presionado) {
    if (!pista_ || !(bpm() > 0) || i < 0 || i >= numSlices) return;
    DeckRT& r = *rt_;
    if (presionado) {
        ponerSliceActivo(i);
        const double largo = slicerBeats_ / numSlices;
        const double ini = mover(slicerInicio_, i * largo);
        const double fin = mover(slicerInicio_, (i + 1) * largo);
        const bool enLoop = slicerLoop_;
        r.candado.con([&] {
            r.iniciarSlip(true);
            r.saltar(ini * r.sr, true);
            if (enLoop) r.ponerLoop(ini * r.sr, fin * r.sr);
        });
        if (!tocando_) reproducir();
        leerLoop();
        return;
    }
    // Only the pad held last ends the slice.
    if (sliceActivo_ != i) return;
    ponerSliceActivo(std::nullopt);
    const bool enLoop = slicerLoop_;
    r.candado.con([&] {
        if (enLoop) r.quitarLoop();
        r.terminarSlip();
    });
    leerLoop();
}

void Deck::cueLoop(int i) {
    if (!indiceLoop(i)) return;
    if (const std::optional<PuntoCue> c = cues_[size_t(i)]) {
        buscar(c->tiempo);
        ponerLoop(c->tiempo, loopBeats_);
    } else {
        fijarHotCue(i);
    }
}

} // namespace tarvela
