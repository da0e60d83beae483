#pragma once

// Helpers shared by the tests of the deck panels.

#include "ui/controls/Lienzo.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <vector>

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

// The texts of a menu's entries in order ("" for a divider).
inline QStringList textos(const QMenu& menu) {
    QStringList t;
    for (const QAction* a : menu.actions())
        t.push_back(a->text());
    return t;
}

// The entry of a menu with that text; a failure of the test when it has none.
inline QAction* accion(const QMenu& menu, const QString& texto) {
    for (QAction* a : menu.actions())
        if (a->text() == texto) return a;
    ADD_FAILURE() << "no item " << texto.toStdString();
    return nullptr;
}

// A drag of `datos` over a widget as a file manager offers it: copy or move, move first.
// `entrar` and `soltar` return the action the widget accepted (none when refused).
struct Arrastre {
    QMimeData datos;

    Arrastre() = default;
    // A drag of these files.
    explicit Arrastre(const std::vector<std::filesystem::path>& archivos) {
        QList<QUrl> urls;
        for (const auto& a : archivos)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(a.string())));
        datos.setUrls(urls);
    }
    Qt::DropAction entrar(QWidget& w) {
        QDragEnterEvent e({20, 20}, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, {});
        e.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&w, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction soltar(QWidget& w) {
        QDropEvent e({20, 20}, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, {});
        e.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(&w, &e);
        return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction;
    }
};

inline QMenu* submenu(const QMenu& menu, const QString& texto) {
    QAction* a = accion(menu, texto);
    return a ? a->menu() : nullptr;
}

} // namespace tarvela::pruebas
