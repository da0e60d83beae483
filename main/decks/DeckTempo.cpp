// The deck's tempo tools: pitch bend, tempo reset, SYNC with its double press, following
// the master, beat alignment, key matching, tap tempo and the beat-grid edits stored in
// the track.

#include "decks/Deck.h"

#include "analysis/AnalisisMusical.h"
#include "decks/Motor.h"
#include "plataforma/Reloj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace tarvela {

namespace {

// Beyond this a sync pitch is clamped.
constexpr double pitchMaximoSync = 0.75;
// The pitch ranges a sync widens to, narrowest first; past the last, pitchMaximoSync.
constexpr std::array<double, 6> rangos{0.06, 0.08, 0.10, 0.16, 0.25, 0.50};
// A follower moves only for a larger pitch difference than this.
constexpr double umbralSeguir = 0.00001;
// Two SYNC presses closer than this are a double press.
constexpr double dobleToque = 0.45; // seconds
// A beat phase error up to this is left alone.
constexpr double toleranciaFase = 0.002; // beats
// The bend controls move the rate by this much.
constexpr double pasoBend = 0.04;
// A tap series keeps this many taps; a longer pause than `pausaTaps` starts a new one.
constexpr size_t maxTaps = 8;
constexpr size_t tapsNecesarios = 4;
constexpr double pausaTaps = 2; // seconds
// Manual tempos lie strictly between these.
constexpr double bpmMinimo = 20;
constexpr double bpmMaximo = 300;
constexpr int octavaMaxima = 2;

double frac(double x) {
    return x - std::floor(x);
}

// The time of a beat and the length of the beat around it, on a deck's grid.
double periodoLocal(const Deck& d, double b) {
    const double k = std::round(b);
    return d.tiempoDe(k + 1) - d.tiempoDe(k);
}

} // namespace

double Deck::ahora() const {
    if (motor_) return motor_->reloj().monotono();
    static const RelojSistema sistema;
    return sistema.monotono();
}

void Deck::pitchBend(double d, bool presionado) {
    if (!std::isfinite(d)) return;
    ponerBend(presionado ? d * pasoBend : 0);
    aplicarTempo();
}

void Deck::resetTempo() {
    ponerSync(false);
    ponerPitch(0);
}

double Deck::pitchPara(const Deck& otro) const {
    const double propio = bpm();
    const double a = otro.bpmActual();
    double objetivo = a;
    // A later candidate wins only by being strictly nearer.
    for (const double c : {a / 2, a * 2})
        if (std::fabs(c - propio) < std::fabs(objetivo - propio)) objetivo = c;
    return std::clamp(objetivo / propio - 1, -pitchMaximoSync, pitchMaximoSync);
}

void Deck::sincronizarTempo(Deck& otro) {
    if (!(bpm() > 0) || !(otro.bpmActual() > 0)) {
        ponerMensaje(QStringLiteral("Falta el BPM de algún plato"));
        return;
    }
    const double p = pitchPara(otro);
    if (rango_ < std::fabs(p)) {
        // The range only widens.
        double r = pitchMaximoSync;
        for (const double c : rangos)
            if (c >= std::fabs(p)) {
                r = c;
                break;
            }
        ponerRango(r);
    }
    cambioPorSync_ = true;
    ponerPitch(p);
    cambioPorSync_ = false;
    ponerSync(true);
}

void Deck::seguirMaster(Deck& master) {
    if (!sync_ || &master == this || !(bpm() > 0) || !(master.bpmActual() > 0)) return;
    const double p = pitchPara(master);
    if (!(std::fabs(p - pitch_) > umbralSeguir)) return;
    cambioPorSync_ = true;
    ponerPitch(p);
    cambioPorSync_ = false;
}

void Deck::toqueSync() {
    const double t = ahora();
    Deck* m = motor_ ? motor_->masterPara(*this) : nullptr;
    if (!m) {
        ponerMensaje(QStringLiteral("No hay otro plato sonando para sincronizar"));
        ultimoToqueSync_ = t;
        return;
    }
    if (t - ultimoToqueSync_ < dobleToque) {
        sincronizarTempo(*m);
        alinearBeats(*m);
    } else if (sync_) {
        ponerSync(false);
    } else {
        sincronizarTempo(*m);
    }
    ultimoToqueSync_ = t;
}

void Deck::alinearBeats(Deck& otro) {
    // With itself there is nothing to align, and its lock cannot be taken twice.
    if (&otro == this) return;
    if (!(bpm() > 0) || !(otro.bpm() > 0) || !pista_ || !otro.pista_) return;
    DeckRT& o = *otro.rt_;
    DeckRT& s = *rt_;
    // Two decks' locks are taken lower deck first, whichever aligns to which: the other
    // order in another call could leave each call holding the lock the other waits for.
    // Only the two players' own calls run inside, none that takes a lock.
    std::lock_guard<Candado> primero((id < otro.id ? s : o).candado);
    std::lock_guard<Candado> segundo((id < otro.id ? o : s).candado);

    // Both positions at the same output frame: one deck may have rendered this block already.
    const int64_t cuadro = std::max(o.salidas, s.salidas);
    const double tO = o.posEnFrame(cuadro) / s.sr;
    const double tS = s.posEnFrame(cuadro) / s.sr;
    const double bO = otro.beatEn(tO);
    const double bS = beatEn(tS);
    const double pO = periodoLocal(otro, bO);
    const double pS = periodoLocal(*this, bS);
    const double fO = frac(bO);
    const double fS = frac(bS);
    // How much longer this deck's beats sound than the other's.
    const double R = (pS / (1 + pitch_)) / (pO / (1 + otro.pitch_));

    double fase = fO;
    if (R < 0.75) {
        // Several of this deck's beats to one of the other's.
        const double n = std::round(1 / R);
        fase = frac(fO * n);
    } else if (R > 1.5) {
        // One of this deck's beats to several of the other's: the nearest of them.
        const auto n = static_cast<long>(std::round(R));
        double mejorDistancia = 2;
        for (long i = 0; i < n; ++i) {
            const double c = (double(i) + fO) / double(n);
            const double d = std::fabs(c - fS);
            const double circular = std::min(d, 1 - d);
            if (circular < mejorDistancia) {
                mejorDistancia = circular;
                fase = c;
            }
        }
    }

    double e = fase - fS;
    if (e > 0.5) e -= 1;
    if (e < -0.5) e += 1;
    if (std::fabs(e) > toleranciaFase) s.saltarEnFrame(tiempoDe(bS + e) * s.sr, cuadro);
}

void Deck::matchKey() {
    Deck* m = motor_ ? motor_->masterPara(*this) : nullptr;
    if (!m || !m->tonica() || !tonica()) {
        ponerMensaje(QStringLiteral("Falta la tonalidad de algún plato"));
        return;
    }
    // The master's key as heard, with its own shift.
    const int objetivo = ((m->analisis_->tonica + m->transponer_) % 12 + 12) % 12;
    ponerTransponer(AnalisisMusical::semitonosParaCasar({analisis_->tonica, analisis_->menor},
                                                        {objetivo, m->analisis_->menor}));
    ponerKeyLock(true);
}

void Deck::tap() {
    const double t = ahora();
    if (!taps_.empty() && t - taps_.back() > pausaTaps) taps_.clear();
    // A tap no later than the one before gives no interval (and a tempo of 0 beats apart
    // would become a grid that is not a number).
    if (!taps_.empty() && !(t > taps_.back())) return;
    taps_.push_back(t);
    if (taps_.size() > maxTaps) taps_.erase(taps_.begin());
    const size_t n = taps_.size();
    if (n < tapsNecesarios) {
        ponerMensaje(QStringLiteral("Toca ") + QString::number(tapsNecesarios - n) +
                     QStringLiteral(" veces más al ritmo"));
        return;
    }
    const double intervalo = (taps_.back() - taps_.front()) / double(n - 1);
    // The tapped tempo taken back to the track's own speed.
    const double tempo = 60 / intervalo / (1 + pitch_);
    ponerMensaje(std::nullopt);
    fijarBPM(std::round(tempo * 10) / 10);
    // The last tap marks a beat at the heard position.
    const double periodo = 60 / tempo;
    const double p = posicionAhora();
    fijarRejilla(p - std::floor(p / periodo) * periodo);
}

void Deck::fijarBPM(double x) {
    if (!(x > bpmMinimo && x < bpmMaximo)) return;
    guardarEnPista([x](Pista& p) { p.bpmManual = x; });
    actualizarRejilla();
    rt_->candado.con([&] { rt_->bpm = x; });
    emit cambio();
}

void Deck::fijarRejilla(double t) {
    const double d = duracionBeat();
    const double primero = t - std::floor(t / d) * d;
    // The track record is stored as JSON, which has no room for such a number.
    if (!std::isfinite(primero)) return;
    guardarEnPista([primero](Pista& p) { p.primerBeatManual = primero; });
    actualizarRejilla();
    rt_->candado.con([&] { rt_->primerBeat = primero; });
    emit cambio();
}

void Deck::fijarInicioRejilla() {
    fijarRejilla(posicionAhora());
}

void Deck::moverRejilla(double ms) {
    fijarRejilla(primerBeat() + ms / 1000);
}

void Deck::mitadBPM() {
    cambiarOctava(-1);
}

void Deck::dobleBPM() {
    cambiarOctava(1);
}

void Deck::cambiarOctava(int d) {
    if (!(bpm() > 0) || !pista_) return;
    if (pista_->bpmManual) {
        fijarBPM(d < 0 ? bpm() * 0.5 : bpm() * 2);
        return;
    }
    const int n = std::clamp(octava() + d, -octavaMaxima, octavaMaxima);
    guardarEnPista([n](Pista& p) { p.octava = n; });
    actualizarRejilla();
    const double b = bpm();
    const double pb = primerBeat();
    rt_->candado.con([&] {
        rt_->bpm = b;
        rt_->primerBeat = pb;
    });
    // The loop keeps its start and its number of beats at the new counting.
    leerLoop();
    if (loopActivo_) ponerLoop(loopIni_, loopBeats_);
    emit cambio();
}

void Deck::restaurarRejilla() {
    guardarEnPista([](Pista& p) {
        p.bpmManual.reset();
        p.primerBeatManual.reset();
        p.octava.reset();
    });
    actualizarRejilla();
    const double b = bpm();
    const double pb = primerBeat();
    rt_->candado.con([&] {
        rt_->bpm = b;
        rt_->primerBeat = pb;
    });
    emit cambio();
}

} // namespace tarvela
