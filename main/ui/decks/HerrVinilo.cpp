/*
 * Builds the vinyl effect buttons in two rows, each calling one deck operation. Brake and the two
 * spins are single clicks that never light, while reverse takes its lit state from the deck.
 * Censor is a hold button because the deck must hear its release as well as its press.
 */
#include "ui/decks/HerrVinilo.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/BotonMantener.h"
#include "ui/controls/Color.h"
#include "ui/decks/pilas.h"

namespace tarvela {

using namespace Qt::StringLiterals;

HerrVinilo::HerrVinilo(Deck& deck, QWidget* padre) : HerramientaPlato(deck, padre) {
    auto* pila = columnaDe(this, 4);
    // The order is relied on twice: boton() exposes these indices, and the rows below take 0 to 2
    // for the top and 3 for the bottom.
    botones_ = {
        nuevoBoton(u"BRAKE"_s, {}, {.color = Color::naranja, .alto = alto},
                   [](Deck& d) { d.brake(); }),
        nuevoBoton(u"BACKSPIN"_s, {}, {.color = Color::naranja, .alto = alto, .letra = 9.5},
                   [](Deck& d) { d.backspin(); }),
        nuevoBoton(u"FORWARDSPIN"_s, {}, {.color = Color::naranja, .alto = alto, .letra = 8.5},
                   [](Deck& d) { d.forwardspin(); }),
        nuevoBoton(
            u"REVERSE"_s, [](const Deck& d) { return d.reverse(); },
            {.color = Color::rojo, .alto = alto}, [](Deck& d) { d.alternarReverse(); }),
    };
    censor_ = nuevoMantener(u"CENSOR"_s, {}, {.color = Color::rojo, .alto = alto},
                            [](Deck& d, bool presionado) { d.censor(presionado); });
    censor_->setToolTip(u"Mantén: suena al revés; al soltar, sigue donde iba"_s);

    auto* arriba = fila(4);
    for (int k = 0; k < 3; ++k)
        arriba->addWidget(botones_[size_t(k)]);
    auto* abajo = fila(4);
    abajo->addWidget(botones_[3]);
    abajo->addWidget(censor_);
    pila->addLayout(arriba);
    pila->addLayout(abajo);
    pila->addStretch(1);
}

} // namespace tarvela
