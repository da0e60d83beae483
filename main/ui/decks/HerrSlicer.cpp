/*
 * Builds a row of four switches over a row of hold pads, with their lit states read from the deck.
 * No text here depends on the deck, so the tool needs no refresh of its own. The pads go through
 * accionSlice(), which turns the slicer on before it passes the press along.
 */
#include "ui/decks/HerrSlicer.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Color.h"
#include "ui/decks/pilas.h"

namespace tarvela {

using namespace Qt::StringLiterals;

HerrSlicer::HerrSlicer(Deck& deck, QWidget* padre) : HerramientaPlato(deck, padre) {
    auto* pila = columnaDe(this, 4);

    auto* arriba = fila(4);
    const EstiloBoton estilo{.color = Color::morado, .alto = 22};
    // "SLICER" and "LOOP" invert the value the deck has at the click. The two window buttons set a
    // fixed value, so clicking the lit one again leaves it chosen.
    botones_ = {
        nuevoBoton(
            u"SLICER"_s, [](const Deck& d) { return d.slicer(); }, estilo,
            [](Deck& d) { d.ponerSlicer(!d.slicer()); }),
        nuevoBoton(
            u"4 beats"_s, [](const Deck& d) { return d.slicerBeats() == 4; }, estilo,
            [](Deck& d) { d.ponerSlicerBeats(4); }),
        nuevoBoton(
            u"8 beats"_s, [](const Deck& d) { return d.slicerBeats() == 8; }, estilo,
            [](Deck& d) { d.ponerSlicerBeats(8); }),
        nuevoBoton(
            u"LOOP"_s, [](const Deck& d) { return d.slicerLoop(); }, estilo,
            [](Deck& d) { d.ponerSlicerLoop(!d.slicerLoop()); }),
    };
    for (BotonDJ* b : botones_)
        arriba->addWidget(b);
    pila->addLayout(arriba);

    auto* pads = fila(3);
    for (int i = 0; i < Deck::numSlices; ++i) {
        // Captions count from 1 and the deck from 0: pad "3" sends slice 2 and lights while
        // sliceActivo() is 2.
        slices_[size_t(i)] = nuevoMantener(
            QString::number(i + 1), [i](const Deck& d) { return d.sliceActivo() == i; },
            {.color = Color::morado, .alto = 40},
            [i](Deck& d, bool presionado) { accionSlice(d, i, presionado); });
        pads->addWidget(slices_[size_t(i)]);
    }
    pila->addLayout(pads);
    pila->addStretch(1);
}

void HerrSlicer::accionSlice(Deck& deck, int i, bool presionado) {
    // Only a press switches the slicer on: a release (also the one of a pad let go because its
    // tab closed) must not bring back a slicer the user has just switched off.
    if (presionado && !deck.slicer()) deck.ponerSlicer(true);
    // Releases are passed on even with the slicer off, so the deck hears the end of each press.
    deck.slice(i, presionado);
}

} // namespace tarvela
