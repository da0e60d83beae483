/*
 * Places a deck's shared mixer controls in one horizontal row. The base class has already built
 * and bound them, so only sizes, order and spacing are decided here, and adding them to the layout
 * is what gives them a parent.
 */
#include "ui/mixer/CanalCompacto.h"

#include "ui/controls/BotonDJ.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/VumetroPlato.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvela {

CanalCompacto::CanalCompacto(Deck& deck, QWidget* padre)
    : CanalComun(deck, {.perilla = 22, .anchoBoton = 26, .letraBoton = 10, .anchoFader = 26},
                 padre) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(4);
    for (QWidget* w : std::initializer_list<QWidget*>{&numero(), &agudos(), &medios(), &bajos(),
                                                      &filtro(), &auriculares()})
        fila->addWidget(w, 0, Qt::AlignVCenter);
    // The fader and its meter travel as one item, so the fixed height is set on their holder.
    QWidget* faderYVumetro = filaFader(&fader(), &vumetro());
    faderYVumetro->setFixedHeight(altoFader);
    fila->addWidget(faderYVumetro, 0, Qt::AlignVCenter);
}

} // namespace tarvela
