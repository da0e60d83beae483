/*
 * Builds the master column: the output fader with its meter, the limiter lamp and the two
 * headphone knobs. Fader and knobs are bound to the engine's ControlesMezcla, while the lamp
 * follows the meter for its light and the preferences for its tooltip. The widgets are made once,
 * and disponer places them again for each form, so pila_ and both knobs must exist before it first
 * runs.
 */
#include "ui/mixer/ColumnaMaster.h"

#include "decks/ControlesMezcla.h"
#include "decks/Medidor.h"
#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/Fader.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/controls/dibujo.h"
#include "ui/mixer/CanalComun.h"
#include "ui/mixer/VumetroMaestro.h"

#include <QGridLayout>
#include <QPainter>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionColumnaMaster = 5;
constexpr int altoMinimoFaderMaster = 60;
constexpr int anchoFaderMaster = 28;
constexpr int anchoDivisor = 40;
constexpr qreal perillaMaster = 23;
constexpr qreal perillaCompacta = 20;
constexpr qreal perillaSinTitulo = 22;

} // namespace

LamparaLimitador::LamparaLimitador(Motor& motor, Medidor& medidor, QWidget* padre)
    : QWidget(padre), motor_(&motor), medidor_(&medidor) {
    setFixedSize(lado, lado);
    connect(&medidor, &Medidor::cambio, this, [this] { refrescar(); });
    connect(&motor, &Motor::prefsCambiadas, this, [this] { refrescar(); });
    refrescar();
}

// Without a meter the lamp counts as off.
bool LamparaLimitador::encendida() const {
    return medidor_ && medidor_->limitando();
}

void LamparaLimitador::refrescar() {
    // With no engine to ask, the tooltip is the one for a working limiter.
    const QString ayuda = !motor_ || motor_->prefs().limitador ? ColumnaMaster::ayudaLimitador
                                                               : ColumnaMaster::ayudaSinLimitador;
    if (ayuda != toolTip()) setToolTip(ayuda);
    // pintada_ is what the last paint showed, so a signal that leaves the light as it was causes
    // no repaint.
    if (encendida() != pintada_) update();
}

void LamparaLimitador::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Read once, so that the colour drawn and the state remembered for refrescar are the same.
    pintada_ = encendida();
    QPainterPath circulo;
    circulo.addEllipse(QRectF(rect()));
    dibujo::rellenar(p, circulo, pintada_ ? Color::rojo : Color::conOpacidad(Color::blanco, 0.12));
}

ColumnaMaster::ColumnaMaster(Motor& motor, Medidor& medidor, QWidget* padre) : QWidget(padre) {
    setFixedWidth(ancho);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    ControlesMezcla& c = motor.controles();
    rejilla_ = new QGridLayout(this);
    rejilla_->setSpacing(separacionColumnaMaster);

    auto* titulo = new Etiqueta(u"MASTER"_s);

    fader_ = new Fader(enlazar(&c, &ControlesMezcla::maestro, &ControlesMezcla::ponerMaestro));
    fader_->setFixedWidth(anchoFaderMaster);
    vumetro_ = new VumetroMaestro(&medidor, RelojPantalla::compartido());
    // The holder becomes the parent of both and narrows the meter to 6; with the gap of 3 the pair
    // is 28 + 3 + 6 = 37 wide.
    QWidget* contenedor = filaFader(fader_, vumetro_);
    contenedor->setMinimumHeight(altoMinimoFaderMaster);
    contenedor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    lampara_ = new LamparaLimitador(motor, medidor);

    auto* divisor = new QWidget;
    divisor->setFixedSize(anchoDivisor, 1);
    // A plain child widget does not paint its palette's background by default; without this the
    // dividing line would be invisible.
    divisor->setAutoFillBackground(true);
    QPalette pal = divisor->palette();
    pal.setColor(QPalette::Window, Color::conOpacidad(Color::blanco, 0.15));
    divisor->setPalette(pal);
    // The order is the order on screen, and the fader's holder must stay second: disponer finds it
    // as pila_[1] and stretches row 1 for it.
    pila_ = {titulo, contenedor, lampara_, new Etiqueta(u"LIMIT"_s), divisor};

    cueMezcla_ = new Perilla(
        u"CUE/MIX"_s, enlazar(&c, &ControlesMezcla::cueMezcla, &ControlesMezcla::ponerCueMezcla),
        {.bipolar = false, .color = Color::amarillo, .tamano = perillaMaster});
    cueVolumen_ = new Perilla(
        u"PHONES"_s, enlazar(&c, &ControlesMezcla::cueVolumen, &ControlesMezcla::ponerCueVolumen),
        {.bipolar = false, .color = Color::amarillo, .tamano = perillaMaster});
    disponer();
}

void ColumnaMaster::ponerForma(Forma f) {
    if (f == forma_) return;
    forma_ = f;
    disponer();
}

void ColumnaMaster::disponer() {
    // Deletes only the layout items; the widgets remain children of the column and are added again
    // below.
    while (QLayoutItem* i = rejilla_->takeAt(0))
        delete i;
    rejilla_->setContentsMargins(0, forma_ == Forma::columna ? margenArriba : 0, 0, 0);
    int fila = 0;
    // Each part spans both columns. The holder has no alignment, so it fills its cell, while the
    // others keep their own size, centred.
    for (QWidget* w : pila_)
        rejilla_->addWidget(w, fila++, 0, 1, 2, w == pila_[1] ? Qt::Alignment() : Qt::AlignHCenter);
    for (int r = 0; r < rejilla_->rowCount(); ++r)
        rejilla_->setRowStretch(r, 0);
    // The only row with a stretch, so the fader takes the spare height.
    rejilla_->setRowStretch(1, 1);
    const bool juntas = forma_ == Forma::sinTitulos;
    for (Perilla* p : {cueMezcla_, cueVolumen_}) {
        p->ponerConTitulo(!juntas);
        // 23 in the full column, 20 when stacked with captions in the shorter form, 22 when side
        // by side without them.
        p->ponerTamano(forma_ == Forma::columna ? perillaMaster
                       : juntas                 ? perillaSinTitulo
                                                : perillaCompacta);
    }
    // The five parts of pila_ fill rows 0 to 4, so fila is 5 here: together the knobs share row 5,
    // one in each column, and otherwise they take rows 5 and 6 across both.
    if (juntas) {
        rejilla_->addWidget(cueMezcla_, fila, 0, Qt::AlignHCenter);
        rejilla_->addWidget(cueVolumen_, fila, 1, Qt::AlignHCenter);
    } else {
        rejilla_->addWidget(cueMezcla_, fila++, 0, 1, 2, Qt::AlignHCenter);
        rejilla_->addWidget(cueVolumen_, fila, 0, 1, 2, Qt::AlignHCenter);
    }
}

} // namespace tarvela
