/*
 * Shows a bound number as text and steps it with two buttons. The number is not stored here: each
 * refresh and each press reads it through the binding. A press writes the stepped value back and
 * then refreshes the label, as does the callback left with the binding.
 */
#include "ui/controls/Pasos.h"

#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr EstiloBoton estiloPaso{.color = Color::blanco, .ancho = 22, .alto = 18, .letra = 11};

} // namespace

QString entero(double v) {
    if (!std::isfinite(v)) return u"0"_s;
    // Just under 2^63 (about 9.22e18), so the cast cannot overflow: 1e300 gives
    // 9000000000000000000.
    constexpr double limite = 9e18;
    return QString::number(static_cast<long long>(std::trunc(std::clamp(v, -limite, limite))));
}

Pasos::Pasos(Enlace<double> valor, double minimo, double maximo, double paso,
             std::function<QString(double)> texto, QWidget* padre)
    : QWidget(padre), valor_(std::move(valor)), minimo_(minimo), maximo_(maximo), paso_(paso),
      texto_(std::move(texto)) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    rotulo_ = new QLabel;
    rotulo_->setFont(dibujo::fuente(letra));
    rotulo_->setTextFormat(Qt::PlainText);
    QPalette p = rotulo_->palette();
    p.setColor(QPalette::WindowText, Color::blanco);
    rotulo_->setPalette(p);
    fila->addWidget(rotulo_);
    auto* botones = new QHBoxLayout;
    botones->setSpacing(1);
    menos_ = new BotonDJ(u"−"_s, false, estiloPaso, [this] { dar(-1); });
    mas_ = new BotonDJ(u"+"_s, false, estiloPaso, [this] { dar(1); });
    botones->addWidget(menos_);
    botones->addWidget(mas_);
    fila->addLayout(botones);
    fila->addStretch(1);
    valor_.seguir(this, [this] { refrescar(); });
    refrescar();
}

QString Pasos::texto() const {
    return texto_(valor());
}

void Pasos::refrescar() {
    const QString t = texto();
    if (t != rotulo_->text()) rotulo_->setText(t);
}

void Pasos::dar(double sentido) {
    const double v = valor();
    // Nothing to do at or past the bound the step moves toward.
    if (std::isnan(v) || (sentido > 0 && v >= maximo_) || (sentido < 0 && v <= minimo_)) return;
    // Writing may run code that deletes this stepper, so the guard is checked before touching it
    // again.
    QPointer<Pasos> yo(this);
    // With a maximum of 10 and a step of 4, "+" takes 8 to 10, and "−" takes an outside 15 to 11
    // and so to 10.
    valor_.escribir(std::clamp(v + sentido * paso_, minimo_, maximo_));
    if (yo) refrescar();
}

} // namespace tarvela
