#include "ui/video/FilasCapas.h"

#include "ui/decks/pilas.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace tarvela {

FilasCapas::FilasCapas(int separacion, NuevaFila nueva, QWidget* padre)
    : QScrollArea(padre), nueva_(std::move(nueva)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenido = new QWidget;
    lista_ = columnaDe(contenido, separacion);
    lista_->addStretch(1);
    setWidget(contenido);
    // The rows lie on the panel itself (setWidget fills the contents with the window colour).
    viewport()->setAutoFillBackground(false);
    contenido->setAutoFillBackground(false);
}

QSize FilasCapas::sizeHint() const {
    // As wide as the widest row, with room for the scroll bar: the tab box takes this width.
    const int ancho = widget()->sizeHint().width() + verticalScrollBar()->sizeHint().width();
    return QSize(ancho, QScrollArea::sizeHint().height());
}

void FilasCapas::mostrar(const std::vector<QUuid>& ids) {
    if (hecha_ && ids == ids_) return;
    hecha_ = true;
    // The old rows go later, not at once: the one whose remove button or checkbox started
    // this change is still inside its own event handling.
    for (QWidget* f : filas_) {
        lista_->removeWidget(f);
        f->hide();
        f->deleteLater();
    }
    filas_.clear();
    ids_ = ids;
    for (const QUuid& id : ids_) {
        QWidget* f = nueva_(id);
        lista_->insertWidget(lista_->count() - 1, f);
        filas_.push_back(f);
    }
    updateGeometry();
}

} // namespace tarvela
