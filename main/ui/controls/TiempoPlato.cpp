/*
 * Turns a deck into the reading that VistaTiempo draws, and has the deck's clock and change
 * signals both trigger the check for new text.
 */
#include "ui/controls/TiempoPlato.h"

#include "decks/Deck.h"
#include "ui/controls/RelojPantalla.h"

#include <QPointer>

namespace tarvela {

TiempoPlato::TiempoPlato(const Deck& deck, QWidget* padre)
    : TiempoPlato(deck, RelojPantalla::compartido(), padre) {}

TiempoPlato::TiempoPlato(const Deck& deck, RelojPantalla& reloj, QWidget* padre)
    : VistaTiempo(tiempoDe(deck), reloj, padre) {
    connect(&deck, &Deck::relojMovido, this, &VistaTiempo::revisar);
    connect(&deck, &Deck::cambio, this, &VistaTiempo::revisar);
}

VistaTiempo::Lectura TiempoPlato::tiempoDe(const Deck& deck) {
    return [d = QPointer<const Deck>(&deck)]() -> std::optional<LecturaTiempo> {
        // Tested on each call, as the reading can outlive the deck; an empty result draws nothing,
        // unlike a position of 0.
        if (!d) return std::nullopt;
        return LecturaTiempo{d->pista() ? d->reloj().posicion : 0.0, d->duracion()};
    };
}

} // namespace tarvela
