/*
 * Builds the strip of transition buttons, split switch and video crossfader, each bound to the
 * engine by an Enlace instead of keeping its own copy of the value. Clicks and moves write to
 * Motor or ControlesMezcla. Every Motor::cambio then comes back to refrescar, which decides
 * whether the crossfader and its label are shown.
 */
#include "ui/video/ControlesTransicion.h"

#include "decks/ControlesMezcla.h"
#include "decks/Motor.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/CrossfaderVista.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/pilas.h"
#include "ui/decks/rotulo.h"
#include "ui/video/controlesCapa.h"
#include "video/TransicionVideo.h"

#include <QCheckBox>
#include <QLabel>

namespace tarvela {

using namespace Qt::StringLiterals;

ControlesTransicion::ControlesTransicion(Motor& motor, QWidget* padre)
    : QWidget(padre), motor_(&motor), controles_(&motor.controles()) {
    auto* columna = columnaDe(this, separacion);

    auto* botones = fila(separacion);
    QPointer<Motor> m(&motor);
    for (TransicionVideo t : ValoresCrudos<TransicionVideo>::casos) {
        // The lambdas hold a QPointer, so once the engine is gone the button reads as unlit and a
        // press does nothing.
        auto* b = new BotonDJ(
            textoCrudo(t),
            Enlace<bool>([m, t] { return m && m->transicionVideo() == t; }, {}, cambiosDe(&motor)),
            {.color = Color::blanco, .alto = altoBoton, .letra = 9}, [m, t] {
                if (m) m->ponerTransicionVideo(t);
            });
        botones_.push_back(b);
        botones->addWidget(b, 1);
    }
    columna->addLayout(botones);

    auto* abajo = fila(separacionSplit);
    split_ =
        casilla(enlazar(&motor, &Motor::separarAV, &Motor::ponerSepararAV), u"Split Audio/Video"_s);
    split_->setFont(dibujo::fuente(10));
    split_->setToolTip(u"Mezcla el audio y el video de los dos platos por separado"_s);
    abajo->addWidget(split_);
    rotuloVideo_ = rotulo(u"Video"_s, 9, Color::texto2);
    abajo->addWidget(rotuloVideo_);
    crossfader_ = new CrossfaderVista(enlazar(controles_.data(), &ControlesMezcla::crossfaderVideo,
                                              &ControlesMezcla::ponerCrossfaderVideo));
    crossfader_->setFixedHeight(altoCrossfader);
    abajo->addWidget(crossfader_, 1);
    columna->addLayout(abajo);

    connect(&motor, &Motor::cambio, this, &ControlesTransicion::refrescar);
    // Sets the first state, since cambio reports only later changes. It must come after
    // rotuloVideo_ and crossfader_ are made, because refrescar dereferences both.
    refrescar();
}

void ControlesTransicion::refrescar() {
    // A destroyed engine counts as not split, which hides both widgets.
    const bool separado = motor_ && motor_->separarAV();
    rotuloVideo_->setVisible(separado);
    crossfader_->setVisible(separado);
}

} // namespace tarvela
