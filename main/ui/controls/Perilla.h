#pragma once

// Main thread: the bindings are read and written inside the knob's event handling and
// drawing.

#include "ui/controls/Color.h"
#include "ui/controls/Enlace.h"
#include "ui/controls/TextoCortable.h"

#include <QWidget>

#include <optional>

namespace tarvela {

struct OpcionesPerilla {
    bool bipolar = true;                   // −1 … +1 with the centre at 0, else 0 … 1
    QColor color = Color::blanco;          // the value arc
    std::optional<Enlace<bool>> kill = {}; // the kill switch of the same band, if any
    qreal tamano = 32;                     // diameter of the knob, logical pixels
};

// A rotary knob with its caption underneath. Dragged up or down (relative: 140 pixels of
// travel cover the whole range), reset to 0 by a double click; Alt-click flips its kill.
// Where a panel is short of room it may draw the knob without its caption (or smaller): the
// caption then heads its tooltip.
class Perilla : public QWidget, public TextoCortable {
    Q_OBJECT

public:
    static constexpr qreal recorrido = 140; // pixels of vertical travel for the whole range
    static constexpr qreal margen = 2;      // room for the arc's line outside the knob
    static constexpr qreal separacion = 2;  // between the knob and its caption
    static constexpr qreal anchoArco = 3;

    Perilla(QString titulo, Enlace<double> valor, OpcionesPerilla opciones = {},
            QWidget* padre = nullptr);

    const QString& titulo() const { return titulo_; }
    // With or without the caption underneath.
    bool conTitulo() const { return conTitulo_; }
    void ponerConTitulo(bool v);
    // The knob's diameter.
    void ponerTamano(qreal t);

    QString textoCompleto() const override { return titulo_; }
    bool textoCortado() const override;
    double valor() const { return valor_.leer(); }
    bool matado() const { return opciones_.kill && opciones_.kill->leer(); }
    bool bipolar() const { return opciones_.bipolar; }
    qreal tamano() const { return opciones_.tamano; }
    // The knob's square within the control.
    QRectF cuadro() const;
    // True while a drag is under way (its start value is held).
    bool arrastrando() const { return inicio_.has_value(); }

    // The value a drag of dy pixels (downwards positive) makes from `inicio`.
    static double arrastrar(double inicio, double dy, bool bipolar);
    // Where the value arc runs, as fractions of the knob's outline (0.125 … 0.875 is the
    // whole track, 0.5 the top).
    static std::pair<double, double> tramoArco(double v, bool bipolar);
    // The pointer's angle in degrees, clockwise from straight up.
    static double anguloAguja(double v, bool bipolar);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void pintar(QPainter& p) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool sobreLaPerilla(QPointF p) const;
    void escribir(double v);
    void refrescar();

    QString titulo_;
    Enlace<double> valor_;
    OpcionesPerilla opciones_;
    bool conTitulo_ = true;
    std::optional<double> inicio_;   // the value when the current drag began
    std::optional<QPointF> presion_; // where the left button went down on the knob
    bool conAlt_ = false;            // that press carried Alt
    std::pair<double, bool> pintado_{0, false};
};

} // namespace tarvela
