#pragma once

// Helpers shared by the tests of the deck panels.

#include "ui/controls/Lienzo.h"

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

// The widget drawn as the next redraw would draw it: after the layouts its last changes
// asked for (a caption grown wider, say).
inline QImage pintarDispuesto(QWidget& w, qreal dpr, QColor fondo = Color::panel) {
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return pintar(w, dpr, fondo);
}

// Where a child widget's point lies in the coordinates of `base`.
inline QPointF en(const QWidget& hijo, const QWidget& base, QPointF p) {
    return QPointF(hijo.mapTo(&base, QPoint(0, 0))) + p;
}

} // namespace tarvela::pruebas
