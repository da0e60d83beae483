/*
 * Keeps one deck's mixer settings and carries each change to where it is heard. A setter stores
 * the value and emits cambio() first, then applies it along one of three paths: through the deck,
 * directly into its player under the lock, or through the engine. Observers connected directly
 * therefore run before the sound changes.
 */
#include "decks/MezclaPlato.h"

#include "decks/Deck.h"
#include "decks/Motor.h"

#include <cmath>

namespace tarvela {

Deck* MezclaPlato::deck() const {
    return deck_;
}

void MezclaPlato::ponerDeck(Deck* d) {
    deck_ = d;
}

void MezclaPlato::alCambiarTono() {
    emit cambio();
    if (deck_) deck_->aplicarMezcla();
}

void MezclaPlato::alCambiarMezclador() {
    emit cambio();
    // The engine pointer is null while the engine is being built and again once its destructor has
    // detached the decks.
    if (deck_ && deck_->motor()) deck_->motor()->aplicarVolumenes();
}

void MezclaPlato::ponerGananciaDB(double v) {
    if (!std::isfinite(v)) return;
    gananciaDB_ = v;
    alCambiarTono();
}

void MezclaPlato::ponerBajos(double v) {
    if (!std::isfinite(v)) return;
    bajos_ = v;
    alCambiarTono();
}

void MezclaPlato::ponerMedios(double v) {
    if (!std::isfinite(v)) return;
    medios_ = v;
    alCambiarTono();
}

void MezclaPlato::ponerAgudos(double v) {
    if (!std::isfinite(v)) return;
    agudos_ = v;
    alCambiarTono();
}

void MezclaPlato::ponerKillBajos(bool v) {
    killBajos_ = v;
    alCambiarTono();
}

void MezclaPlato::ponerKillMedios(bool v) {
    killMedios_ = v;
    alCambiarTono();
}

void MezclaPlato::ponerKillAgudos(bool v) {
    killAgudos_ = v;
    alCambiarTono();
}

void MezclaPlato::ponerFiltro(double v) {
    if (!std::isfinite(v)) return;
    filtro_ = v;
    emit cambio();
    if (!deck_) return;
    DeckRT& rt = deck_->rt();
    rt.candado.con([&] { rt.filtro = v; });
}

void MezclaPlato::ponerVolumen(double v) {
    if (!std::isfinite(v)) return;
    // Taken before the write because the deck needs both ends of the move: 0.01 to 0.5 crosses the
    // fader start threshold, 0.4 to 0.5 does not.
    const double anterior = volumen_;
    volumen_ = v;
    emit cambio();
    if (deck_) deck_->alCambiarVolumenPublico(anterior);
}

void MezclaPlato::ponerAutoGainDB(double v) {
    if (!std::isfinite(v)) return;
    autoGainDB_ = v;
    // Only publishes: Deck::aplicarMezcla is the writer, so calling alCambiarTono() here would
    // lead straight back into it.
    emit cambio();
}

void MezclaPlato::ponerAutoGainActivo(bool v) {
    autoGainActivo_ = v;
    emit cambio();
}

void MezclaPlato::ponerPan(double v) {
    if (!std::isfinite(v)) return;
    pan_ = v;
    emit cambio();
    if (!deck_) return;
    DeckRT& rt = deck_->rt();
    rt.candado.con([&] { rt.pan = float(v); });
}

void MezclaPlato::ponerCueAuriculares(bool v) {
    cueAuriculares_ = v;
    alCambiarMezclador();
}

void MezclaPlato::ponerAsignacion(AsignacionCrossfader v) {
    asignacion_ = v;
    alCambiarMezclador();
}

} // namespace tarvela
