/*
 * Feeds a VistaVumetro with a deck's output level, and has each clock signal of the deck trigger
 * the check for a repaint.
 */
#include "ui/controls/VumetroPlato.h"

#include "decks/Deck.h"
#include "ui/controls/RelojPantalla.h"

#include <QPointer>

namespace tarvela {

VumetroPlato::VumetroPlato(const Deck& deck, QWidget* padre)
    : VumetroPlato(deck, RelojPantalla::compartido(), padre) {}

VumetroPlato::VumetroPlato(const Deck& deck, RelojPantalla& reloj, QWidget* padre)
    : VistaVumetro(nivelDe(deck), reloj, padre) {
    setFixedWidth(ancho);
    connect(&deck, &Deck::relojMovido, this, &VistaVumetro::revisar);
}

VistaVumetro::Lectura VumetroPlato::nivelDe(const Deck& deck) {
    // The reading can outlive the deck, so it holds a weak pointer and tests it on each call.
    return [d = QPointer<const Deck>(&deck)] { return d ? d->reloj().nivel : 0.f; };
}

} // namespace tarvela
