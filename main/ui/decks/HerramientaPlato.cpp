/*
 * Ties a tool's controls to one deck through weak pointers, which the callbacks copy so that they
 * need nothing from the tool itself. Readings pass through leer() to become lit states, and the
 * two button factories wrap an action so that it runs only while the deck exists.
 */
#include "ui/decks/HerramientaPlato.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/decks/paletaPaneles.h"

namespace tarvela {

HerramientaPlato::HerramientaPlato(Deck& deck, QWidget* padre) : QWidget(padre), deck_(&deck) {
    // The platform's own widgets among the tools (a field, a push button, a checkbox).
    setPalette(paletaPaneles());
}

HerramientaPlato::~HerramientaPlato() {
    // This runs before the QWidget destructor deletes the child controls, so a release they cause
    // finds the tool already disconnected.
    if (deck_) disconnect(deck_, nullptr, this, nullptr);
}

Deck* HerramientaPlato::deck() const {
    return deck_;
}

void HerramientaPlato::alCambiar(std::function<void()> f) {
    // With the tool as context object, Qt also drops the connection when the tool is destroyed.
    if (deck_) connect(deck_, &Deck::cambio, this, std::move(f));
}

Enlace<bool> HerramientaPlato::leer(Lectura f) const {
    // Calling an empty std::function would throw, so a missing reading becomes a constant false.
    if (!f) return false;
    return Enlace<bool>([d = deck_, f = std::move(f)] { return d && f(*d); }, {},
                        cambiosDe(deck_.data()));
}

BotonDJ* HerramientaPlato::nuevoBoton(QString texto, Lectura lit, EstiloBoton estilo,
                                      std::function<void(Deck&)> accion) const {
    return new BotonDJ(std::move(texto), leer(std::move(lit)), std::move(estilo),
                       [d = deck_, accion = std::move(accion)] {
                           if (d) accion(*d);
                       });
}

BotonMantener* HerramientaPlato::nuevoMantener(QString texto, Lectura lit, EstiloBoton estilo,
                                               std::function<void(Deck&, bool)> accion) const {
    auto* b = new BotonMantener(std::move(texto), leer(std::move(lit)), std::move(estilo),
                                [d = deck_, accion = std::move(accion)](bool presionado) {
                                    if (d) accion(*d, presionado);
                                });
    b->vigilar(deck_);
    return b;
}

} // namespace tarvela
