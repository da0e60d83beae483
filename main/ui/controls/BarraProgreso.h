#pragma once

// Main thread.

#include <QColor>
#include <QWidget>

namespace tarvela {

// A thin linear progress bar: a faint capsule track filled from the leading edge in its tint
// to the fraction it is given (0 … 1; anything else is kept inside, not a number reads 0).
// The track sits in the middle of the widget's fixed height.
class BarraProgreso : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal grosorComun = 5;

    // The kit's bar: a track of `grosorComun` in faint white, with a pixel above and below.
    explicit BarraProgreso(QColor tinte, QWidget* padre = nullptr);
    // A bar of its own look: the track's colour and thickness, and the widget's height.
    BarraProgreso(QColor tinte, QColor fondo, qreal grosor, int alto, QWidget* padre = nullptr);

    double fraccion() const { return fraccion_; }
    // Redraws when it changes.
    void ponerFraccion(double f);
    const QColor& tinte() const { return tinte_; }
    qreal grosor() const { return grosor_; }

    QSize sizeHint() const override;
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor tinte_;
    QColor fondo_;
    qreal grosor_;
    double fraccion_ = 0;
};

} // namespace tarvela
