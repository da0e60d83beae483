// Deck transport and cue points: play, pause, seek, eject, duplicate, the exact playhead,
// quantisation, the main cue with its CUE button, eight hot cues, and the write-back of the
// deck's per-track edits into the library.

#include "decks/Deck.h"

#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "library/Biblioteca.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

bool indiceCue(int i) {
    return i >= 0 && i < Deck::numCues;
}

} // namespace

double Deck::posicionAhora() const {
    return rt_->candado.con([&] { return rt_->posicionOida() / rt_->sr; });
}

int64_t Deck::cuadrosSalida() const {
    return rt_->candado.con([&] { return rt_->salidas; });
}

double Deck::cuantizar(double t, bool siempre) const {
    if (!(bpm() > 0)) return t;
    if (!siempre && (!motor_ || !motor_->prefs().cuantizarLoops)) return t;
    // std::round takes halves away from zero.
    const double k = std::round(beatEn(t));
    return std::max(tiempoDe(k), 0.0);
}

void Deck::reproducir() {
    if (!pista_ || cargando_) return;
    if (motor_) motor_->asegurarAudio();
    rt_->candado.con([&] { rt_->reproducir(); });
    ponerTocando(true);
    if (motor_) motor_->video().alCambiarTransporte(*this);
}

void Deck::pausar(bool frenar) {
    // With a brake time the player only starts its ramp; the tick sees it stop.
    const bool toca = rt_->candado.con([&] {
        rt_->pausar(frenar);
        return rt_->tocando;
    });
    if (motor_ && !motor_->prefs().mantenerSyncEnPausa) ponerSync(false);
    ponerTocando(toca);
    if (motor_) motor_->video().alCambiarTransporte(*this);
}

void Deck::alternar() {
    if (tocando_)
        pausar(true);
    else
        reproducir();
}

void Deck::buscar(double t) {
    // std::min and std::max let NaN through, and the playhead must never become one.
    if (!std::isfinite(t)) return;
    t = std::max(std::min(t, duracion_), 0.0);
    rt_->candado.con([&] {
        const double x = t * rt_->sr;
        if (rt_->loopActivo && (x < rt_->loopIni || x >= rt_->loopFin)) rt_->quitarLoop();
        rt_->saltar(x, true);
    });
    ponerPosicion(t);
    if (motor_) motor_->video().alSaltar(*this);
}

void Deck::expulsar() {
    pausar(true);
    ++cargaID_;
    // The source is let go here, after the lock, never by the render thread.
    std::shared_ptr<const FuentePCM> anterior =
        rt_->candado.con([&] { return rt_->cargar(nullptr); });
    anterior.reset();
    ponerPista(std::nullopt);
    ponerAnalisis(std::nullopt);
    rejilla_.reset();
    ponerPicos({});
    ponerBandas({});
    ponerDuracion(0);
    ponerPosicion(0);
    ponerVideoURL(std::nullopt);
    ponerLoopActivo(false);
    if (motor_) motor_->video().recargar(*this);
    // What the deck says describes it as it is now: its warning and its channel's auto gain
    // were about the track that left.
    ponerMensaje(std::nullopt);
    aplicarMezcla();
}

void Deck::duplicar(Deck& otro) {
    if (!otro.pista_) return;
    const double p0 = otro.posicion_;
    const bool tocaba = otro.tocando_;
    const double pitchOtro = otro.pitch_;
    QPointer<Deck> fuente(&otro);
    cargar(*otro.pista_, ModoCarga::todo,
           [yo = QPointer<Deck>(this), fuente, p0, tocaba, pitchOtro] {
               if (!yo) return;
               yo->ponerPitch(pitchOtro);
               // Where the other deck is now, plus what it moved while this one loaded.
               if (fuente) yo->buscar(fuente->posicion_ + (fuente->posicion_ - p0));
               if (tocaba) yo->reproducir();
           });
}

// ---- Cue points ----

void Deck::cueSet() {
    if (!pista_) return;
    ponerCue(cuantizar(posicionAhora()));
    const double c = cue_;
    guardarEnPista([c](Pista& p) { p.cue = c; });
}

void Deck::cueJump(bool presionado, bool slipForzado) {
    if (!pista_) return;
    if (presionado) {
        cueJumpPresionado_ = true;
        cueJumpTocabaAntes_ = tocando_;
        if (slipForzado) rt_->candado.con([&] { rt_->iniciarSlip(true); });
        buscar(cue_);
        if (!tocando_) reproducir();
        return;
    }
    if (!cueJumpPresionado_) return;
    cueJumpPresionado_ = false;
    if (slipForzado) {
        rt_->candado.con([&] { rt_->terminarSlip(); });
    } else if (!cueJumpTocabaAntes_) {
        pausar(false);
        buscar(cue_);
    }
}

void Deck::hotCue(int i) {
    if (!pista_ || !indiceCue(i)) return;
    const auto& c = cues_[size_t(i)];
    if (!c) {
        fijarHotCue(i);
        return;
    }
    buscar(c->tiempo);
    if (!tocando_ && motor_ && motor_->prefs().reproducirAlCargar) reproducir();
}

void Deck::fijarHotCue(int i) {
    if (!pista_ || !indiceCue(i)) return;
    const double t = cuantizar(posicionAhora());
    Cues c = cues_;
    auto& slot = c[size_t(i)];
    // Setting a slot again keeps its name and colour; a new cue's colour is its slot.
    slot = PuntoCue{t, slot ? slot->nombre : QString(), slot ? slot->color : i};
    ponerCues(c);
    guardarCues();
}

void Deck::borrarHotCue(int i) {
    if (!indiceCue(i)) return;
    Cues c = cues_;
    c[size_t(i)].reset();
    ponerCues(c);
    guardarCues();
}

void Deck::renombrarCue(int i, const QString& nombre) {
    if (!indiceCue(i) || !cues_[size_t(i)]) return;
    Cues c = cues_;
    c[size_t(i)]->nombre = nombre;
    ponerCues(c);
    guardarCues();
}

void Deck::colorCue(int i, int color) {
    if (!indiceCue(i) || !cues_[size_t(i)]) return;
    Cues c = cues_;
    c[size_t(i)]->color = color;
    ponerCues(c);
    guardarCues();
}

void Deck::borrarTodosLosCues() {
    ponerCues(Cues{});
    guardarCues();
}

// ---- Per-track edits ----

void Deck::guardarEnPista(const std::function<void(Pista&)>& cambio) {
    // A track still loading takes no edits: its analysis is not there yet, so a cue, a grid
    // or a tempo set now would be measured against nothing and stored over what the analysis
    // brings. Its installation then shows the track as the library has it.
    if (!pista_ || cargando_) return;
    const QUuid id = pista_->id;
    if (motor_ && motor_->biblioteca().pista(id)) {
        Biblioteca& b = motor_->biblioteca();
        b.actualizar(id, cambio);
        if (std::optional<Pista> p = b.pista(id)) ponerPista(std::move(p));
        return;
    }
    Pista p = *pista_;
    cambio(p);
    ponerPista(std::move(p));
}

void Deck::guardarCues() {
    std::vector<std::optional<PuntoCue>> v(cues_.begin(), cues_.end());
    guardarEnPista([v = std::move(v)](Pista& p) { p.cues = v; });
}

} // namespace tarvela
