/*
 * Lays out one deck's channel controls in a single row. controlesCanal makes them for the deck at
 * the sizes given here; the constructor keeps their pointers for the accessors, then places the
 * knobs and the cue, and last the fader beside its meter.
 */
#include "ui/controls/CanalCompacto.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/VumetroPlato.h"
#include "ui/controls/controlesCanal.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvela {

namespace {

constexpr int separacionCanalCompacto = 4;
constexpr int separacionFaderCompacto = 3;

} // namespace

CanalCompacto::CanalCompacto(Deck& deck, QWidget* padre) : QWidget(padre), id_(deck.id) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(separacionCanalCompacto);
    const ControlesCanal c =
        controlesCanal(deck, {.perilla = 22, .anchoBoton = 26, .letraBoton = 10, .anchoFader = 26});
    numero_ = c.numero;
    agudos_ = c.agudos;
    medios_ = c.medios;
    bajos_ = c.bajos;
    filtro_ = c.filtro;
    auriculares_ = c.auriculares;
    fader_ = c.fader;
    vumetro_ = c.vumetro;
    // The order of this list is the order on screen. Adding a widget to the row also makes it a
    // child of this one, which then deletes it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{numero_, agudos_, medios_, bajos_, filtro_, auriculares_})
        fila->addWidget(w, 0, Qt::AlignVCenter);

    auto* filaFader = new QHBoxLayout;
    filaFader->setContentsMargins(0, 0, 0, 0);
    filaFader->setSpacing(separacionFaderCompacto);
    filaFader->addWidget(fader_);
    filaFader->addWidget(vumetro_);
    // Made without a parent: setLayout hands it the fader and meter, and addWidget below hands it
    // to the row's widget.
    auto* contenedor = new QWidget;
    contenedor->setLayout(filaFader);
    contenedor->setFixedHeight(altoFader);
    fila->addWidget(contenedor, 0, Qt::AlignVCenter);
}

} // namespace tarvela
