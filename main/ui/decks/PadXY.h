#pragma once

// Main thread: the action runs inside the pad's event handling.

#include "ui/controls/Color.h"
#include "ui/controls/Sujecion.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace tarvela {

// A rectangular touch pad: while the left button is held on it, every press and move
// reports the pointer as (x, y) in 0 … 1, x growing rightwards and y upwards, with the
// pressed flag set; the release, wherever it happens, reports (0, 0) with the flag cleared.
// A knob is drawn at the held point, kept on the pad when the pointer leaves it; the names
// of the two axes sit along the bottom edge. The whole rectangle takes the mouse.
//
// A pad hidden, disabled or destroyed while held reports (0, 0, false) first, as a release
// would, or the effect or roll it drives would stay on.
class PadXY : public QWidget {
    Q_OBJECT

public:
    using Accion = std::function<void(double x, double y, bool presionado)>;

    static constexpr qreal radio = 6;
    static constexpr qreal diametroPerilla = 18;
    static constexpr qreal margenEtiquetas = 4;

    PadXY(QString etiquetaX, QString etiquetaY, QColor color, Accion accion,
          QWidget* padre = nullptr);
    ~PadXY() override;

    // The object the action drives (a deck): once it is gone, a pad that lets go no longer
    // calls the action.
    void vigilar(QObject* destino) { sujecion_.vigilar(destino); }

    // The normalised point of a pointer position on a pad of that size, both clamped.
    static QPointF normalizar(QPointF p, QSizeF tam);
    // Where the knob is drawn; absent while the pad is not held.
    const std::optional<QPointF>& punto() const { return punto_; }
    bool presionado() const { return sujecion_.sujeto(); }
    // The two captions: "← x →" and "↕ y".
    QString rotuloX() const;
    QString rotuloY() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void pintar(QPainter& p) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void seguir(QPointF posicion);
    void soltar();

    QString etiquetaX_, etiquetaY_;
    QColor color_;
    Accion accion_;
    Sujecion sujecion_;
    std::optional<QPointF> punto_;
};

} // namespace tarvela
