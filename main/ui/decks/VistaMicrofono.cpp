#include "ui/decks/VistaMicrofono.h"

#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/Interruptor.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Perilla.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/Deslizador.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// The "mic.fill" symbol: a filled capsule in a U-shaped holder on a stem and a foot,
// drawn in a 14 × 18 box.
class SimboloMic : public QWidget {
public:
    explicit SimboloMic(std::function<QColor()> color) : color_(std::move(color)) {
        setFixedSize(14, 18);
    }

    void refrescar() {
        if (color_() != pintado_) update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = color_();
        pintado_ = c;
        dibujo::rellenar(p, dibujo::capsula(QRectF(4, 0.5, 6, 11)), c);
        QPainterPath soporte;
        soporte.moveTo(1.5, 7);
        soporte.arcTo(QRectF(1.5, 2, 11, 11), 180, 180);
        soporte.moveTo(7, 13);
        soporte.lineTo(7, 16.5);
        soporte.moveTo(4, 17);
        soporte.lineTo(10, 17);
        dibujo::trazar(p, soporte, QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

private:
    std::function<QColor()> color_;
    QColor pintado_;
};

} // namespace

QString VistaMicrofono::textoEco(double segundos) {
    return QString::asprintf("DURACIÓN DEL ECO %.2f s", segundos);
}

QString VistaMicrofono::textoPitch(double semitonos) {
    if (semitonos == 0) return u"PITCH 0"_s;
    return QString::asprintf("PITCH %+.0f", semitonos);
}

QColor VistaMicrofono::colorSimbolo() const {
    return motor_ && motor_->micActivo() ? Color::rojo : Color::texto2;
}

VistaMicrofono::VistaMicrofono(Motor& motor, QWidget* padre) : QWidget(padre), motor_(&motor) {
    auto* pila = new QVBoxLayout;
    pila->setSpacing(6);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    simbolo_ = new SimboloMic([this] { return colorSimbolo(); });
    interruptor_ =
        new Interruptor(u"Micrófono"_s, enlazar(&motor, &Motor::micActivo, &Motor::ponerMicActivo));
    cabecera->addWidget(simbolo_);
    cabecera->addWidget(interruptor_);
    cabecera->addStretch(1);
    pila->addLayout(cabecera);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    volumen_ =
        new Perilla(u"VOLUMEN"_s, enlazar(&motor, &Motor::micVolumen, &Motor::ponerMicVolumen),
                    {.bipolar = false, .color = Color::rojo, .tamano = 28});
    eco_ = new Perilla(u"ECO"_s, enlazar(&motor, &Motor::micEco, &Motor::ponerMicEco),
                       {.bipolar = false, .color = Color::morado, .tamano = 28});
    auto* ajustes = new QVBoxLayout;
    ajustes->setSpacing(1);
    etiquetaEco_ = new Etiqueta(textoEco(motor.micEcoTiempo()));
    tiempoEco_ = new Deslizador(enlazar(&motor, &Motor::micEcoTiempo, &Motor::ponerMicEcoTiempo),
                                0.05, 1, 1000);
    etiquetaPitch_ = new Etiqueta(textoPitch(motor.micPitch()));
    pitch_ = new Deslizador(enlazar(&motor, &Motor::micPitch, &Motor::ponerMicPitch), -12, 12, 1);
    for (QWidget* d : {static_cast<QWidget*>(tiempoEco_), static_cast<QWidget*>(pitch_)})
        d->setMinimumWidth(120);
    ajustes->addWidget(etiquetaEco_, 0, Qt::AlignLeft);
    ajustes->addWidget(tiempoEco_);
    ajustes->addWidget(etiquetaPitch_, 0, Qt::AlignLeft);
    ajustes->addWidget(pitch_);
    fila->addWidget(volumen_);
    fila->addWidget(eco_);
    fila->addLayout(ajustes);
    fila->addStretch(1);
    pila->addLayout(fila);
    pila->addStretch(1);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Panel(pila, 8));
    connect(&motor, &Motor::cambio, this, [this] { refrescar(); });
}

void VistaMicrofono::refrescar() {
    if (!motor_) return;
    etiquetaEco_->ponerTexto(textoEco(motor_->micEcoTiempo()));
    etiquetaPitch_->ponerTexto(textoPitch(motor_->micPitch()));
    static_cast<SimboloMic*>(simbolo_)->refrescar();
}

} // namespace tarvela
