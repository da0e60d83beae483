/*
 * Lays out three columns side by side: one VisualesPlato for each of decks 0 and 1, then the two
 * master slots bound to the video engine. It only assembles widgets; edits go through the bindings
 * handed to them.
 */
#include "ui/video/EfectosVideoPanel.h"

#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/Etiqueta.h"
#include "ui/decks/pilas.h"
#include "ui/video/SlotVisualVista.h"
#include "ui/video/VisualesPlato.h"

namespace tarvela {

EfectosVideoPanel::EfectosVideoPanel(Motor& motor, VideoMotor& video, QWidget* padre)
    : QWidget(padre) {
    auto* f = fila(separacion);
    setLayout(f);
    for (int i = 0; i < 2; ++i) {
        platos_[i] = new VisualesPlato(motor.deck(i));
        f->addWidget(platos_[i], 0, Qt::AlignTop);
    }
    auto* columnaMaster = columna(VisualesPlato::separacion);
    columnaMaster->addWidget(new Etiqueta(QStringLiteral("MASTER")), 0, Qt::AlignLeft);
    for (int k = 0; k < 2; ++k) {
        master_[k] = new SlotVisualVista(enlaceVisualMaster(video, k), Color::blanco);
        columnaMaster->addWidget(master_[k], 0, Qt::AlignLeft);
    }
    // Takes the spare height, so the master slots stay at the top like the deck columns.
    columnaMaster->addStretch(1);
    f->addLayout(columnaMaster);
}

} // namespace tarvela
