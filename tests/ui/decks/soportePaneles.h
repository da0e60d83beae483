#pragma once

// Helpers shared by the tests of the deck panels.

#include <QApplication>
#include <QWidget>

namespace tarvela::pruebas {

// Shows the widget at that size as a window (offscreen), so that every layout inside it is
// laid out as on screen.
inline void mostrar(QWidget& w, QSize tam) {
    w.resize(tam);
    w.show();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Where a child widget's point lies in the coordinates of `base`.
inline QPointF en(const QWidget& hijo, const QWidget& base, QPointF p) {
    return QPointF(hijo.mapTo(&base, QPoint(0, 0))) + p;
}

} // namespace tarvela::pruebas
