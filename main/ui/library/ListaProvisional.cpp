/*
 * Paints one centred line of text that a callback supplies, and keeps the string last painted so
 * that a change in the library causes a repaint only when the callback now returns something
 * different.
 */
#include "ui/library/ListaProvisional.h"

#include "library/Biblioteca.h"
#include "ui/controls/Color.h"
#include "ui/controls/dibujo.h"

#include <QPainter>

namespace tarvela {

ListaProvisional::ListaProvisional(Biblioteca& biblioteca, std::function<QString()> texto,
                                   QWidget* padre)
    : QWidget(padre), texto_(std::move(texto)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&biblioteca, &Biblioteca::cambio, this, [this] {
        if (texto_() != pintado_) update();
    });
}

void ListaProvisional::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pintado_ = texto();
    p.setFont(dibujo::fuente(12));
    p.setPen(Color::texto2);
    p.drawText(rect(), Qt::AlignCenter, pintado_);
}

} // namespace tarvela
