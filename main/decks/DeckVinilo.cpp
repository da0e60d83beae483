// The deck's turntable actions: reverse, censor, brake, backspin, forward spin and scratch.
// Each sets a mode or starts a ramp in the player in one locked step; the render thread
// carries the motion out and the tick publishes the play state that results.

#include "decks/Deck.h"

#include <algorithm>

namespace tarvela {

namespace {

// The fixed time of the brake action, in place of the preference's.
constexpr double segundosBrake = 1.2;
// The fastest scratch, either way, in times the normal speed.
constexpr double velScratchMaxima = 12;

} // namespace

void Deck::alternarReverse() {
    ponerReverse(!reverse_);
    const bool r = reverse_;
    rt_->candado.con([&] { rt_->reverse = r; });
}

void Deck::censor(bool presionado) {
    const bool propio = reverse_;
    DeckRT& r = *rt_;
    r.candado.con([&] {
        if (presionado) {
            // The track runs on underneath while the deck plays backwards.
            r.iniciarSlip(true);
            r.reverse = true;
        } else {
            r.reverse = propio;
            r.terminarSlip();
        }
    });
}

void Deck::brake() {
    rt_->candado.con([&] { rt_->frenar(segundosBrake); });
}

void Deck::backspin() {
    rt_->candado.con([&] { rt_->backspin(); });
}

void Deck::forwardspin() {
    rt_->candado.con([&] { rt_->forwardspin(); });
}

void Deck::empezarScratch() {
    if (!pista_) return;
    estabaTocandoScratch_ = tocando_;
    DeckRT& r = *rt_;
    r.candado.con([&] {
        // Slip only when the deck's slip mode is on.
        r.iniciarSlip(false);
        r.velScratch = 0;
        r.scratch = true;
    });
}

void Deck::moverScratch(double v) {
    const double limitada = std::clamp(v, -velScratchMaxima, velScratchMaxima);
    rt_->candado.con([&] { rt_->velScratch = limitada; });
}

void Deck::terminarScratch() {
    const bool tocaba = estabaTocandoScratch_;
    DeckRT& r = *rt_;
    r.candado.con([&] {
        r.scratch = false;
        if (!tocaba) r.tocando = false;
        r.terminarSlip();
    });
}

} // namespace tarvela
