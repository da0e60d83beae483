#pragma once

// Main thread.

#include <QColor>
#include <QWidget>

namespace tarvela {

// A thin linear progress bar: a faint capsule track filled from the leading edge in its tint
// to the fraction it is given (0 … 1; anything else is kept inside, not a number reads 0).
class BarraProgreso : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal grosor = 5;

    explicit BarraProgreso(QColor tinte, QWidget* padre = nullptr);

    double fraccion() const { return fraccion_; }
    // Redraws when it changes.
    void ponerFraccion(double f);
    const QColor& tinte() const { return tinte_; }

    QSize sizeHint() const override;
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor tinte_;
    double fraccion_ = 0;
};

} // namespace tarvela
