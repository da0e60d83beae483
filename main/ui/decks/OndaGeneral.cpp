/*
 * Sets up a VistaOnda as the general view of one deck.
 */
#include "ui/decks/OndaGeneral.h"

namespace tarvela {

OndaGeneral::OndaGeneral(Deck& deck, QWidget* padre) : VistaOnda(padre) {
    ponerTipo(Tipo::general);
    ponerDeck(&deck);
}

} // namespace tarvela
