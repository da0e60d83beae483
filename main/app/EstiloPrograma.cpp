#include "app/EstiloPrograma.h"

#include "ui/controls/Color.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace tarvela {

EstiloPrograma::EstiloPrograma() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void EstiloPrograma::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion,
                                   QPainter* p, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(elemento, opcion, p, widget);
    if (elemento != PE_IndicatorCheckBox || !opcion || !p) return;
    // The keyboard focus keeps Fusion's highlighted outline.
    const QStyle::State s = opcion->state;
    if (s.testFlag(State_HasFocus) && s.testFlag(State_KeyboardFocusChange)) return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    // Where Fusion draws its own outline: half a pixel in, on whole pixels.
    p->translate(0.5, 0.5);
    p->setBrush(Qt::NoBrush);
    p->setPen(s.testFlag(State_Enabled) ? Color::texto2 : Color::conOpacidad(Color::texto2, 0.4));
    p->drawRect(QRectF(opcion->rect.adjusted(0, 0, -1, -1)));
    p->restore();
}

} // namespace tarvela
