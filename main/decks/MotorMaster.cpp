// The sync master: which deck it is, which deck another one syncs to, and which decks are
// heard.

#include "audio/MezcladorRT.h"
#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/Motor.h"

#include <algorithm>
#include <array>
#include <span>

namespace tarvela {

namespace {

// A deck at or below this level or crossfader gain is not heard.
constexpr double umbralAudible = 0.03;
// What playing adds to a deck's score: more than level × gain can ever give.
constexpr double puntosTocando = 10;

// The first deck with the highest score; a later deck wins only by scoring more.
Deck* mejor(std::span<Deck* const> candidatos, const Motor& m) {
    Deck* mejorDeck = nullptr;
    double mejorPuntos = 0;
    for (Deck* d : candidatos) {
        const double puntos =
            d->volumen() * m.gananciaCrossfader(*d) + (d->tocando() ? puntosTocando : 0);
        if (!mejorDeck || puntos > mejorPuntos) {
            mejorDeck = d;
            mejorPuntos = puntos;
        }
    }
    return mejorDeck;
}

} // namespace

double Motor::gananciaCrossfader(const Deck& d, std::optional<double> x) const {
    const double posicion = x.value_or(controles_->crossfader());
    return MezcladorRT::ganancia(prefs_.curva, (posicion + 1) * 0.5, d.asignacion());
}

bool Motor::platoAudible(const Deck& d) const {
    return d.tocando() && d.volumen() > umbralAudible && gananciaCrossfader(d) > umbralAudible;
}

void Motor::calcularMaster() {
    if (masterFijo_ && *masterFijo_ >= 0 && *masterFijo_ < numDecks && deck(*masterFijo_).pista()) {
        if (masterID_ != masterFijo_) ponerMasterID(masterFijo_);
        return;
    }
    std::array<Deck*, numDecks> lista{};
    size_t n = 0;
    for (const auto& d : decks_)
        if (d->tocando() && d->bpm() > 0 && platoAudible(*d)) lista[n++] = d.get();
    if (n == 0) return;
    const std::span<Deck* const> candidatos(lista.data(), n);
    // The master stays while it qualifies, even when another deck scores higher.
    if (Deck* actual = master())
        if (std::ranges::find(candidatos, actual) != candidatos.end()) return;
    const int id = mejor(candidatos, *this)->id;
    if (masterID_ != id) ponerMasterID(id);
}

Deck* Motor::masterPara(const Deck& d) const {
    if (masterFijo_ && *masterFijo_ != d.id && *masterFijo_ >= 0 && *masterFijo_ < numDecks &&
        deck(*masterFijo_).pista())
        return &deck(*masterFijo_);
    if (Deck* m = master(); m && m != &d && m->pista()) return m;
    std::array<Deck*, numDecks> lista{};
    size_t n = 0;
    for (const auto& o : decks_)
        if (o.get() != &d && o->pista() && o->bpm() > 0) lista[n++] = o.get();
    return mejor(std::span<Deck* const>(lista.data(), n), *this);
}

void Motor::alCambiarTempo(Deck& d) {
    if (master() != &d) return;
    for (const auto& o : decks_)
        if (o.get() != &d && o->sync()) o->seguirMaster(d);
}

} // namespace tarvela
