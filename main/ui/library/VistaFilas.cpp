/*
 * Turns raw mouse events on the rows of a list into clicks, double clicks, drag starts and context
 * menu requests. A press is offered first to the row's buttons; when they refuse it, a left press
 * is remembered in presion_, and the next long enough move or the release uses it up, so one press
 * ends in at most one drag or one click. presion_ and filaBoton_ are never both set.
 */
#include "ui/library/VistaFilas.h"

#include "ui/library/FilaPista.h"
#include "ui/library/estiloBarra.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace tarvela {

// The view keeps a reference to the delegate and does not own it, so fila must outlive the view.
VistaFilas::VistaFilas(FilaPista& fila, QWidget* padre) : QListView(padre), fila_(fila) {
    setItemDelegate(&fila_);
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setStyleSheet(estiloBarraFina);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(false);
    setDragEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    // Drawn over the pane's own background.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

std::optional<int> VistaFilas::filaEn(QPoint punto) const {
    const QModelIndex i = indexAt(punto);
    if (!i.isValid()) return std::nullopt;
    return i.row();
}

// Rebuilds the option a delegate normally gets from the view, with the row's rectangle in viewport
// coordinates, the same ones the event's position uses.
bool VistaFilas::aLosBotones(QMouseEvent* e, int fila) {
    const QModelIndex i = model()->index(fila, 0);
    QStyleOptionViewItem opcion;
    initViewItemOption(&opcion);
    opcion.rect = visualRect(i);
    return fila_.editorEvent(e, model(), opcion, i);
}

void VistaFilas::mousePressEvent(QMouseEvent* e) {
    presion_.reset();
    filaBoton_.reset();
    const std::optional<int> f = filaEn(e->position().toPoint());
    if (!f) return;
    if (aLosBotones(e, *f)) {
        filaBoton_ = *f;
        return;
    }
    if (e->button() == Qt::LeftButton) presion_ = Presion{e->position().toPoint(), *f};
}

void VistaFilas::mouseMoveEvent(QMouseEvent* e) {
    if (!presion_ || !(e->buttons() & Qt::LeftButton)) return;
    // Short shakes stay a click: with a drag distance of 10, a move of 6 across and 3 down (9) is
    // ignored, and 6 and 5 (11) starts the drag.
    if ((e->position().toPoint() - presion_->punto).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const int f = presion_->fila;
    // Cleared before the signal, so that the release that follows finds no press and gives no
    // click.
    presion_.reset();
    emit arrastre(f);
}

void VistaFilas::mouseReleaseEvent(QMouseEvent* e) {
    // The release goes to the row whose button took the press, even if the mouse is now over
    // another row.
    if (filaBoton_) {
        const int f = *filaBoton_;
        filaBoton_.reset();
        aLosBotones(e, f);
        return;
    }
    if (!presion_ || e->button() != Qt::LeftButton) return;
    const int f = presion_->fila;
    presion_.reset();
    emit clic(f, e->modifiers());
}

void VistaFilas::mouseDoubleClickEvent(QMouseEvent* e) {
    presion_.reset();
    filaBoton_.reset();
    const std::optional<int> f = filaEn(e->position().toPoint());
    if (!f) return;
    // A double click on a button is a second press of it.
    if (aLosBotones(e, *f)) {
        filaBoton_ = *f;
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    // Its release is a click too: the marking sees both clicks of a double click.
    presion_ = Presion{e->position().toPoint(), *f};
    emit dobleClic(*f);
}

void VistaFilas::contextMenuEvent(QContextMenuEvent* e) {
    if (const std::optional<int> f = filaEn(e->pos())) emit menu(*f, e->globalPos());
}

} // namespace tarvela
