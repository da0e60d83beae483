#include "ui/library/CampoBusqueda.h"

namespace tarvela {

CampoBusqueda::CampoBusqueda(Enlace<QString> texto, Enlace<int> enfocar, QWidget* padre)
    : QLineEdit(padre), texto_(std::move(texto)), enfocar_(std::move(enfocar)),
      pedido_(enfocar_.leer()) {
    setPlaceholderText("Buscar título, artista, álbum…");
    // Taken by a click or a request only: as the first field of the window it would
    // otherwise get the focus when the window opens, and with it the performance keys.
    setFocusPolicy(Qt::ClickFocus);
    setText(texto_.leer());
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { texto_.escribir(t); });
    texto_.seguir(this, [this] { alCambiar(); });
    enfocar_.seguir(this, [this] { alCambiar(); });
}

void CampoBusqueda::alCambiar() {
    const QString t = texto_.leer();
    if (t != text()) setText(t);
    const int pedido = enfocar_.leer();
    if (pedido == pedido_) return;
    pedido_ = pedido;
    if (isVisible()) setFocus(Qt::ShortcutFocusReason);
}

} // namespace tarvela
