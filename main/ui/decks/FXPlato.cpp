/*
 * Stacks a coloured caption over one view per effect-slot binding; the deck version only supplies
 * its caption, colour and bindings.
 */
#include "ui/decks/FXPlato.h"

#include "decks/Deck.h"
#include "ui/controls/Color.h"
#include "ui/controls/Etiqueta.h"
#include "ui/decks/SlotFXVista.h"
#include "ui/decks/enlacesFX.h"

#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// Keeps slot order, so entry i, and later slot(i) of the block, is the deck's effect slot i.
std::vector<Enlace<SlotFX>> slotsDe(Deck& deck) {
    std::vector<Enlace<SlotFX>> v;
    for (int i = 0; i < Deck::numFX; ++i)
        v.push_back(enlaceSlotFX(deck, i));
    return v;
}

} // namespace

BloqueFX::BloqueFX(const QString& titulo, const QColor& color,
                   const std::vector<Enlace<SlotFX>>& enlaces, QWidget* padre)
    : QWidget(padre) {
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(1);
    titulo_ = new Etiqueta(titulo);
    titulo_->ponerColor(color);
    columna->addWidget(titulo_, 0, Qt::AlignLeft);
    for (const Enlace<SlotFX>& s : enlaces) {
        // Adding the view to the layout gives it its parent, which deletes it; slots_ only points
        // to it.
        slots_.push_back(new SlotFXVista(s, color, true));
        columna->addWidget(slots_.back());
    }
}

FXPlato::FXPlato(Deck& deck, QWidget* padre)
    : BloqueFX(u"FX PLATO "_s + deck.numero(), Color::deck(deck.id), slotsDe(deck), padre) {}

} // namespace tarvela
