/*
 * Assembles the low mixer once, in its constructor: a strip per deck, side by side in the order
 * given, then the master fader with its meter, and the crossfader block underneath. The fader is
 * bound to the engine's ControlesMezcla and the meter to its Medidor, so nothing here passes
 * values on afterwards. Panel::envolver gets the stack last, when it is complete.
 */
#include "ui/mixer/MezcladorCompacto.h"

#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Panel.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/mixer/CanalCompacto.h"
#include "ui/mixer/CanalComun.h"
#include "ui/mixer/CrossfaderConFlechas.h"
#include "ui/mixer/VumetroMaestro.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionCompacto = 4;
constexpr int separacionFilaCompacta = 10;
constexpr int anchoFaderMasterCompacto = 26;

} // namespace

MezcladorCompacto::MezcladorCompacto(Motor& motor, std::vector<Deck*> platos, QWidget* padre)
    : QWidget(padre) {
    ControlesMezcla& c = motor.controles();
    auto* pila = new QVBoxLayout;
    pila->setSpacing(separacionCompacto);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(separacionFilaCompacta);
    for (Deck* d : platos) {
        auto* canal = new CanalCompacto(*d);
        canales_.push_back(canal);
        fila->addWidget(canal, 0, Qt::AlignVCenter);
    }

    auto* master = new QVBoxLayout;
    master->setSpacing(2);
    master->addWidget(new Etiqueta(u"MASTER"_s), 0, Qt::AlignHCenter);
    master_ = new Fader(enlazar(&c, &ControlesMezcla::maestro, &ControlesMezcla::ponerMaestro));
    master_->setFixedWidth(anchoFaderMasterCompacto);
    vumetro_ = new VumetroMaestro(&motor.medidor(), RelojPantalla::compartido());
    QWidget* contenedor = filaFader(master_, vumetro_);
    // The height is fixed on the container that filaFader returns, so fader and meter are confined
    // to the same 62.
    contenedor->setFixedHeight(altoMaster);
    master->addWidget(contenedor, 0, Qt::AlignHCenter);
    // Added after the loop, so the master section comes last in the row, and is its only item when
    // no decks are given.
    fila->addLayout(master);
    pila->addLayout(fila);

    crossfader_ = new CrossfaderConFlechas(motor);
    pila->addWidget(crossfader_);

    panel_ = Panel::envolver(this, pila, relleno);
    // Its natural width whatever the window offers: the strips are never squeezed.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

} // namespace tarvela
