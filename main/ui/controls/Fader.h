#pragma once

// Main thread: the binding is read and written inside the fader's event handling and
// drawing.

#include "ui/controls/Color.h"
#include "ui/controls/Enlace.h"

#include <QWidget>

namespace tarvela {

struct OpcionesFader {
    double minimo = 0;            // the value at the bottom
    double maximo = 1;            // the value at the top
    QColor color = Color::blanco; // the level fill and the line on the cap
    bool centro = false;          // a mark at half height instead of a level fill
    bool invertido = false;       // the maximum at the bottom

    bool operator==(const OpcionesFader&) const = default;
};

// A vertical slider. The cap follows the pointer from the press on (absolute: the cap's
// centre lands under it); it takes all the room its container gives it.
class Fader : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal anchoRanura = 5;
    static constexpr qreal anchoTapa = 28;
    static constexpr qreal altoTapa = 13;
    // Narrower than its cap, the cap is drawn as wide as the fader.
    static constexpr int anchoMinimo = 20;

    explicit Fader(Enlace<double> valor, OpcionesFader opciones = {}, QWidget* padre = nullptr);

    double valor() const { return valor_.leer(); }
    const OpcionesFader& opciones() const { return opciones_; }
    // New ends, colour or direction (a pitch range chosen, the fader turned over by a
    // preference); redraws when they differ.
    void ponerOpciones(const OpcionesFader& o);

    // The value a pointer at height y (0 at the top) sets in a fader `alto` high.
    static double valorEn(double y, double alto, const OpcionesFader& o);
    // The cap's position: 0 at the bottom, 1 at the top.
    double posicionTapa() const;
    // The cap's rectangle as drawn (its top edge on a device pixel at ratio `dpr`).
    QRectF tapa(qreal dpr = 1) const;

    QSize sizeHint() const override { return QSize(28, 113); }
    QSize minimumSizeHint() const override { return QSize(anchoMinimo, int(altoTapa)); }
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void seguirPuntero(double y);
    void refrescar();

    Enlace<double> valor_;
    OpcionesFader opciones_;
    bool arrastrando_ = false;
    double pintado_ = 0;
};

} // namespace tarvela
