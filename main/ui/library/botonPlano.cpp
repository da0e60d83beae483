/*
 * Builds a tool button without a parent: the caller must put it in a layout or parent it, which
 * gives it an owner.
 */
#include "ui/library/botonPlano.h"

#include "ui/controls/Color.h"
#include "ui/controls/FiguraSimbolo.h"

#include <QToolButton>

namespace tarvela {

QToolButton* botonPlano(const QString& simbolo, const QString& ayuda) {
    auto* b = new QToolButton;
    b->setIcon(FiguraSimbolo::icono(simbolo, Color::blanco, 14));
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace tarvela
