#pragma once

// Main thread: the binding is read and written inside the crossfader's event handling and
// drawing.

#include "ui/controls/Color.h"
#include "ui/controls/Enlace.h"

#include <QWidget>

namespace tarvela {

// The horizontal crossfader: −1 full left … +1 full right. The cap follows the pointer
// from the press on (its centre lands under it); a double click centres it. It takes all
// the room its container gives it.
class CrossfaderVista : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal anchoTapa = 20;
    static constexpr qreal altoTapa = 28;
    static constexpr qreal altoPista = 5;

    explicit CrossfaderVista(Enlace<double> valor, QColor colorIzq = Color::deckA,
                             QColor colorDer = Color::deckB, QWidget* padre = nullptr);

    double valor() const { return valor_.leer(); }
    void ponerColores(QColor izq, QColor der);

    // The value a pointer at x (0 at the left edge) sets in a crossfader `ancho` wide.
    static double valorEn(double x, double ancho);
    // The cap's rectangle as drawn (its left edge on a device pixel at ratio `dpr`).
    QRectF tapa(qreal dpr = 1) const;

    QSize sizeHint() const override { return QSize(220, 30); }
    QSize minimumSizeHint() const override { return QSize(int(anchoTapa), int(altoTapa)); }
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void escribir(double v);
    void refrescar();

    Enlace<double> valor_;
    QColor colorIzq_, colorDer_;
    bool arrastrando_ = false;
    double pintado_ = 0;
};

} // namespace tarvela
