/*
 * Makes the box layouts of the panels, all passed through one helper that clears the margins.
 */
#include "ui/decks/pilas.h"

#include <QWidget>

namespace tarvela {

namespace {

template <class L> L* sinMargenes(L* l, int separacion) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(separacion);
    return l;
}

} // namespace

// Installed on `dueno`, which owns it; the layouts from columna and fila have no parent until the
// caller places them.
QVBoxLayout* columnaDe(QWidget* dueno, int separacion) {
    return sinMargenes(new QVBoxLayout(dueno), separacion);
}

QVBoxLayout* columna(int separacion) {
    return sinMargenes(new QVBoxLayout, separacion);
}

QHBoxLayout* fila(int separacion) {
    return sinMargenes(new QHBoxLayout, separacion);
}

QWidget* pagina(QLayout* contenido, int separacion) {
    auto* w = new QWidget;
    sinMargenes(contenido, separacion);
    // The page takes ownership of the layout and becomes parent of its widgets; the page itself is
    // returned without a parent.
    w->setLayout(contenido);
    return w;
}

} // namespace tarvela
