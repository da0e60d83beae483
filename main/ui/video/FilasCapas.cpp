#include "ui/video/FilasCapas.h"

#include "ui/decks/pilas.h"

#include <QVBoxLayout>

namespace tarvela {

FilasCapas::FilasCapas(int separacion, NuevaFila nueva, QWidget* padre)
    : QScrollArea(padre), nueva_(std::move(nueva)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto* contenido = new QWidget;
    contenido->setAutoFillBackground(false);
    lista_ = columnaDe(contenido, separacion);
    lista_->addStretch(1);
    setWidget(contenido);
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
}

} // namespace tarvela
