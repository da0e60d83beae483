/*
 * Wraps a widget or a nested layout in a painted card. Both public constructors delegate to the
 * private one, which installs the margin layout they then fill.
 */
#include "ui/controls/Panel.h"

#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tarvela {

Panel::Panel(int relleno, QWidget* padre) : QWidget(padre), relleno_(relleno) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(relleno, relleno, relleno, relleno);
    capa->setSpacing(0);
}

Panel::Panel(QWidget* contenido, int relleno, QWidget* padre) : Panel(relleno, padre) {
    layout()->addWidget(contenido);
}

Panel::Panel(QLayout* contenido, int relleno, QWidget* padre) : Panel(relleno, padre) {
    // The cast holds because the delegated constructor has just installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(contenido);
}

Panel* Panel::envolver(QWidget* dueno, QLayout* contenido, int relleno) {
    auto* panel = new Panel(contenido, relleno);
    // The panel starts without a parent, and this layout gives it to `dueno`, which must not have
    // a layout yet.
    auto* exterior = new QVBoxLayout(dueno);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(panel);
    return panel;
}

void Panel::pintar(QPainter& p) const {
    // The rim lies inside the card, so that it is one crisp pixel wide.
    dibujo::tarjeta(p, rect(), radio, Color::panel, Color::conOpacidad(Color::blanco, 0.06));
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintar(p);
}

} // namespace tarvela
