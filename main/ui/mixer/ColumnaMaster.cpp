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

#include <QPainter>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr int separacionColumnaMaster = 5;
constexpr int altoMinimoFaderMaster = 60;
constexpr int anchoFaderMaster = 28;
constexpr int anchoDivisor = 40;

} // namespace

LamparaLimitador::LamparaLimitador(Motor& motor, Medidor& medidor, QWidget* padre)
    : QWidget(padre), motor_(&motor), medidor_(&medidor) {
    setFixedSize(lado, lado);
    connect(&medidor, &Medidor::cambio, this, [this] { refrescar(); });
    connect(&motor, &Motor::prefsCambiadas, this, [this] { refrescar(); });
    refrescar();
}

bool LamparaLimitador::encendida() const {
    return medidor_ && medidor_->limitando();
}

void LamparaLimitador::refrescar() {
    const QString ayuda = !motor_ || motor_->prefs().limitador ? ColumnaMaster::ayudaLimitador
                                                               : ColumnaMaster::ayudaSinLimitador;
    if (ayuda != toolTip()) setToolTip(ayuda);
    if (encendida() != pintada_) update();
}

void LamparaLimitador::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    pintada_ = encendida();
    QPainterPath circulo;
    circulo.addEllipse(QRectF(rect()));
    dibujo::rellenar(p, circulo, pintada_ ? Color::rojo : Color::conOpacidad(Color::blanco, 0.12));
}

ColumnaMaster::ColumnaMaster(Motor& motor, Medidor& medidor, QWidget* padre) : QWidget(padre) {
    setFixedWidth(ancho);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    ControlesMezcla& c = motor.controles();
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, margenArriba, 0, 0);
    columna->setSpacing(separacionColumnaMaster);

    columna->addWidget(new Etiqueta(u"MASTER"_s), 0, Qt::AlignHCenter);

    fader_ = new Fader(enlazar(&c, &ControlesMezcla::maestro, &ControlesMezcla::ponerMaestro));
    fader_->setFixedWidth(anchoFaderMaster);
    vumetro_ = new VumetroMaestro(&medidor, RelojPantalla::compartido());
    QWidget* contenedor = filaFader(fader_, vumetro_);
    contenedor->setMinimumHeight(altoMinimoFaderMaster);
    contenedor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    columna->addWidget(contenedor, 1);

    lampara_ = new LamparaLimitador(motor, medidor);
    columna->addWidget(lampara_, 0, Qt::AlignHCenter);
    columna->addWidget(new Etiqueta(u"LIMIT"_s), 0, Qt::AlignHCenter);

    auto* divisor = new QWidget;
    divisor->setFixedSize(anchoDivisor, 1);
    divisor->setAutoFillBackground(true);
    QPalette pal = divisor->palette();
    pal.setColor(QPalette::Window, Color::conOpacidad(Color::blanco, 0.15));
    divisor->setPalette(pal);
    columna->addWidget(divisor, 0, Qt::AlignHCenter);

    cueMezcla_ = new Perilla(
        u"CUE/MIX"_s, enlazar(&c, &ControlesMezcla::cueMezcla, &ControlesMezcla::ponerCueMezcla),
        {.bipolar = false, .color = Color::amarillo, .tamano = 23});
    cueVolumen_ = new Perilla(
        u"PHONES"_s, enlazar(&c, &ControlesMezcla::cueVolumen, &ControlesMezcla::ponerCueVolumen),
        {.bipolar = false, .color = Color::amarillo, .tamano = 23});
    columna->addWidget(cueMezcla_, 0, Qt::AlignHCenter);
    columna->addWidget(cueVolumen_, 0, Qt::AlignHCenter);
}

} // namespace tarvela
