/*
 * Makes text labels, changing only the text role of the palette; plain format shows any markup in
 * the text literally.
 */
#include "ui/decks/rotulo.h"

#include "ui/controls/dibujo.h"

#include <QLabel>

namespace tarvela {

QLabel* rotulo(const QString& texto, qreal px, QColor color, QFont::Weight peso) {
    auto* l = new QLabel(texto);
    l->setFont(dibujo::fuente(px, peso));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace tarvela
