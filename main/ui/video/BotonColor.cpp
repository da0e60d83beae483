/*
 * Shows a colour held in three bound components and lets the user replace it. A left click reads
 * the current colour, passes it to elegirColor and hands the answer to aplicar, which writes the
 * components back. elegirColor runs the function set by ponerSelectorColor, or the Qt dialog when
 * there is none; that setting is shared by all colour wells.
 */
#include "ui/video/BotonColor.h"

#include "ui/controls/Color.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace tarvela {

namespace {

SelectorColor& selectorColor() {
    static SelectorColor s;
    return s;
}

std::optional<QColor> elegirColor(const QColor& actual) {
    if (selectorColor()) return selectorColor()(actual);
    const QColor c = QColorDialog::getColor(actual, nullptr, QStringLiteral("Color del texto"),
                                            QColorDialog::ShowAlphaChannel);
    // getColor returns an invalid colour when the user cancels, which becomes no value here.
    if (!c.isValid()) return std::nullopt;
    return c;
}

} // namespace

void ponerSelectorColor(SelectorColor selector) {
    selectorColor() = std::move(selector);
}

BotonColor::BotonColor(Enlace<double> rojo, Enlace<double> verde, Enlace<double> azul,
                       QWidget* padre)
    : QWidget(padre), rojo_(std::move(rojo)), verde_(std::move(verde)), azul_(std::move(azul)) {
    setFixedSize(ancho, alto);
    setCursor(Qt::PointingHandCursor);
    // pintado_ holds the colour last drawn, so a notice that leaves the colour the same asks for
    // no repaint.
    pintado_ = color();
    rojo_.seguir(this, [this] {
        if (color() != pintado_) update();
    });
}

ColorCapa BotonColor::color() const {
    return {rojo_.leer(), verde_.leer(), azul_.leer()};
}

void BotonColor::aplicar(const QColor& elegido) {
    if (!elegido.isValid()) return;
    // The sRGB form of whatever model the chooser gave; its opacity is the slider's business.
    const QColor c = elegido.toRgb();
    if (!c.isValid()) return;
    rojo_.escribir(c.redF());
    verde_.escribir(c.greenF());
    azul_.escribir(c.blueF());
}

void BotonColor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    pintado_ = color();
    // Half a pixel in on each side: the 30 by 18 rect becomes 29 by 17, and the outline of width 1
    // centred on its edge stays inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Color::conOpacidad(Color::blanco, 0.35), 1));
    p.setBrush(QColor::fromRgbF(float(pintado_.rojo), float(pintado_.verde), float(pintado_.azul)));
    p.drawRoundedRect(r, 4, 4);
}

void BotonColor::mouseReleaseEvent(QMouseEvent* e) {
    // Letting go outside the swatch cancels the click.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    const ColorCapa c = color();
    if (const auto elegido =
            elegirColor(QColor::fromRgbF(float(c.rojo), float(c.verde), float(c.azul))))
        aplicar(*elegido);
}

} // namespace tarvela
