/*
 * Builds one deck's column of title, two visual slots and a line for the picture effect its audio
 * effects drive. Deck::cambio leads to refrescar, which rereads the deck and touches only that
 * last line; the slots work through their own bindings.
 */
#include "ui/video/VisualesPlato.h"

#include "decks/Deck.h"
#include "ui/controls/Color.h"
#include "ui/controls/Etiqueta.h"
#include "ui/decks/pilas.h"
#include "ui/decks/rotulo.h"
#include "ui/video/SlotVisualVista.h"

#include <QLabel>

namespace tarvela {

using namespace Qt::StringLiterals;

VisualesPlato::VisualesPlato(Deck& deck, QWidget* padre) : QWidget(padre), deck_(&deck) {
    auto* columna = columnaDe(this, separacion);
    const QColor color = Color::deck(deck.id);
    titulo_ = new Etiqueta(u"PLATO "_s + deck.numero());
    titulo_->ponerColor(color);
    columna->addWidget(titulo_, 0, Qt::AlignLeft);
    for (int k = 0; k < 2; ++k) {
        slots_[k] = new SlotVisualVista(enlaceVisualDeck(deck, k), color);
        columna->addWidget(slots_[k], 0, Qt::AlignLeft);
    }
    av_ = rotulo({}, 9, Color::morado);
    columna->addWidget(av_, 0, Qt::AlignLeft);
    connect(&deck, &Deck::cambio, this, &VisualesPlato::refrescar);
    // Comes last because refrescar dereferences av_; the signal alone would leave the line unset
    // until the deck's first change.
    refrescar();
}

void VisualesPlato::refrescar() {
    // A destroyed deck reads as no effect, which hides the line.
    const auto av = deck_ ? deck_->efectoAV() : std::nullopt;
    av_->setVisible(av.has_value());
    if (av) {
        const QString t = u"AV activo: "_s + textoCrudo(*av);
        if (av_->text() != t) av_->setText(t);
    }
}

} // namespace tarvela
