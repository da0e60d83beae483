/*
 * Builds the tooltip of a control whose drawn text may be cut, putting the whole text in it only
 * while some is missing.
 */
#include "ui/controls/TextoCortable.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace tarvela {

QString TextoCortable::ayudaTexto() const {
    const QString propia = dueno_.toolTip();
    if (!textoCortado()) return propia;
    return propia.isEmpty() ? textoCompleto() : textoCompleto() + u'\n' + propia;
}

bool TextoCortable::ayudaPedida(QEvent* e) const {
    // The type test must come first, as it makes the cast to QHelpEvent below valid.
    if (e->type() != QEvent::ToolTip || !textoCortado()) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), ayudaTexto(), &dueno_);
    return true;
}

} // namespace tarvela
