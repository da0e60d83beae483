/*
 * Shows the microphone settings of the engine and edits them through two-way bindings made from a
 * getter and a setter. The engine's change signal refreshes what the bindings do not cover: the
 * captions, the tooltips and the symbol's colour. Separately, each resize passes the new height to
 * the folding helper, which decides which captions and titles stay visible.
 */
#include "ui/decks/VistaMicrofono.h"

#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/FiguraSimbolo.h"
#include "ui/controls/Interruptor.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Perilla.h"
#include "ui/decks/Deslizador.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

// The side of the microphone symbol beside the switch.
constexpr qreal ladoSimboloMic = 18;

} // namespace

// Two decimals, enough to tell the slider's lower end apart: 0.05 reads "0.05 s".
QString VistaMicrofono::textoEco(double segundos) {
    return QString::asprintf("DURACIÓN DEL ECO %.2f s", segundos);
}

// The zero test keeps the sign away from an unshifted pitch, which "%+.0f" would print as "+0".
QString VistaMicrofono::textoPitch(double semitonos) {
    if (semitonos == 0) return u"PITCH 0"_s;
    return QString::asprintf("PITCH %+.0f", semitonos);
}

// Also used while constructing, which works because motor_ is set in the initialiser list. Once
// the engine is gone it gives the secondary colour.
QColor VistaMicrofono::colorSimbolo() const {
    return motor_ && motor_->micActivo() ? Color::rojo : Color::texto2;
}

VistaMicrofono::VistaMicrofono(Motor& motor, QWidget* padre) : QWidget(padre), motor_(&motor) {
    auto* pila = new QVBoxLayout;
    pila->setSpacing(6);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(6);
    simbolo_ = new FiguraSimbolo(u"mic.fill"_s, colorSimbolo(), ladoSimboloMic);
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
    // This stretch takes the spare width and the one closing the stack takes the spare height,
    // which is what holds the content in the corner.
    fila->addStretch(1);
    pila->addLayout(fila);
    pila->addStretch(1);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Panel(pila, 8));
    // The refresh touches both captions, both sliders and the symbol without checking them, so it
    // can only be connected and run after they have been created.
    connect(&motor, &Motor::cambio, this, [this] { refrescar(); });
    refrescar();

    // The slider captions are registered before the knob titles, matching the order in which they
    // are given up.
    pliegues_.agregar({etiquetaEco_, etiquetaPitch_});
    pliegues_.agregar(
        [this](bool v) {
            // The flag is inverted: true takes the titles off the two knobs and false puts them
            // back.
            volumen_->ponerConTitulo(!v);
            eco_->ponerConTitulo(!v);
        },
        {volumen_, eco_});
}

// Folding depends on the height alone, so a change of width with the same height passes the same
// value again.
void VistaMicrofono::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    pliegues_.ajustar(height());
}

// The captions are set first because the tooltips below copy their text; in the opposite order a
// tooltip would lag one change behind.
void VistaMicrofono::refrescar() {
    if (!motor_) return;
    etiquetaEco_->ponerTexto(textoEco(motor_->micEcoTiempo()));
    etiquetaPitch_->ponerTexto(textoPitch(motor_->micPitch()));
    // What the captions read, also where they are folded away.
    tiempoEco_->setToolTip(etiquetaEco_->texto());
    pitch_->setToolTip(etiquetaPitch_->texto());
    // The member is declared as a plain QWidget, so this cast holds only while the constructor
    // creates a FiguraSimbolo there; another type would need this line changed too.
    static_cast<FiguraSimbolo*>(simbolo_)->ponerColor(colorSimbolo());
}

} // namespace tarvela
