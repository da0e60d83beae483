#pragma once

// What a person would see wrong in a window at its current size, found by walking its visible
// widgets: two controls side by side drawn over each other, a control that reaches out of the
// panel it sits in, a text cut off without a tooltip that gives it whole.

#include "ui/controls/TextoCortable.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <vector>

namespace tarvela::pruebas {

// How a widget is named in a report: its class, its object name or text, and where it lies in
// the window.
inline QString nombreWidget(const QWidget& w, const QWidget& ventana) {
    QString n = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty()) n += u'#' + w.objectName();
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        n += QStringLiteral(" \"") + l->text() + u'"';
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        n += QStringLiteral(" \"") + b->text() + u'"';
    if (const auto* t = dynamic_cast<const TextoCortable*>(&w))
        n += QStringLiteral(" \"") + t->textoCompleto() + u'"';
    const QRect r(w.mapTo(&ventana, QPoint(0, 0)), w.size());
    return n +
           QStringLiteral(" [%1,%2 %3×%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Drawn over its siblings on purpose, letting the pointer through (a veil, a frame while a
// drag hovers, the corners of a rounded pane).
inline bool esCapa(const QWidget& w) {
    return w.testAttribute(Qt::WA_TransparentForMouseEvents);
}

// The platform's composite controls are judged whole, not by the parts they are made of.
inline bool esCompuesto(const QWidget& w) {
    return qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSlider*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QProgressBar*>(&w);
}

// Inside a scroll area's viewport the content may be larger than what shows: it scrolls.
inline bool enDesplazable(const QWidget& w) {
    const QWidget* padre = w.parentWidget();
    const auto* area =
        padre ? qobject_cast<const QAbstractScrollArea*>(padre->parentWidget()) : nullptr;
    return area && area->viewport() == padre;
}

// The faults of one text control.
inline void revisarTexto(const QWidget& w, const QWidget& ventana, QStringList& faltas) {
    const auto falta = [&](const QString& que) {
        faltas << nombreWidget(w, ventana) + QStringLiteral(": ") + que;
    };
    if (const auto* t = dynamic_cast<const TextoCortable*>(&w)) {
        if (t->textoCortado() && !t->ayudaTexto().contains(t->textoCompleto()))
            falta(QStringLiteral("text cut without its whole text in the tooltip"));
        return;
    }
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->wordWrap() || l->text().isEmpty() || l->pixmap().cacheKey() != 0) return;
        if (Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText) return;
        const QFontMetrics fm(l->font());
        const QRect caja =
            l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (fm.horizontalAdvance(l->text()) > caja.width() || fm.height() > caja.height() + 1)
            falta(QStringLiteral("text does not fit"));
        return;
    }
    if (qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w)) {
        const QSize s = w.sizeHint();
        if (s.width() > w.width() || s.height() > w.height() + 2)
            falta(QStringLiteral("needs %1×%2").arg(s.width()).arg(s.height()));
    }
}

// Every fault of the visible widgets under `raiz`, one line each.
inline QStringList revisarVentana(const QWidget& raiz) {
    QStringList faltas;
    std::vector<const QWidget*> pendientes{&raiz};
    while (!pendientes.empty()) {
        const QWidget& w = *pendientes.back();
        pendientes.pop_back();
        revisarTexto(w, raiz, faltas);
        // Smaller than the least it can draw itself in: its parts are squeezed over each other
        // or cut.
        const QSize minimo = w.minimumSizeHint();
        const bool estrecho = w.sizePolicy().horizontalPolicy() != QSizePolicy::Ignored &&
                              minimo.width() > 0 && w.width() < minimo.width();
        const bool bajo = w.sizePolicy().verticalPolicy() != QSizePolicy::Ignored &&
                          minimo.height() > 0 && w.height() < minimo.height();
        if (&w != &raiz && (estrecho || bajo))
            faltas << nombreWidget(w, raiz) + QStringLiteral(": squeezed (needs %1×%2)")
                                                  .arg(minimo.width())
                                                  .arg(minimo.height());
        if (esCompuesto(w)) continue;
        std::vector<const QWidget*> hijos;
        for (const QObject* o : w.children()) {
            const auto* h = qobject_cast<const QWidget*>(o);
            if (!h || h->isWindow() || !h->isVisibleTo(&w) || h->width() <= 0 || h->height() <= 0)
                continue;
            hijos.push_back(h);
            pendientes.push_back(h);
        }
        for (size_t i = 0; i < hijos.size(); ++i) {
            const QWidget& a = *hijos[i];
            if (!enDesplazable(a) && !w.rect().contains(a.geometry()))
                faltas << nombreWidget(a, raiz) + QStringLiteral(": out of ") +
                              nombreWidget(w, raiz);
            if (esCapa(a) || enDesplazable(a)) continue;
            for (size_t j = i + 1; j < hijos.size(); ++j) {
                const QWidget& b = *hijos[j];
                if (esCapa(b) || !a.geometry().intersects(b.geometry())) continue;
                faltas << nombreWidget(a, raiz) + QStringLiteral(" over ") + nombreWidget(b, raiz);
            }
        }
    }
    return faltas;
}

} // namespace tarvela::pruebas
