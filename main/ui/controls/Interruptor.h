#pragma once

// Main thread: the binding is read and written inside the switch's event handling.

#include "ui/controls/Color.h"
#include "ui/controls/Enlace.h"

#include <QWidget>

namespace tarvela {

// A switch with its label at the right: a capsule track, lit in the accent colour while on,
// with a white knob at the side of its state. A click anywhere on it (press and release over
// it) flips the bound value.
class Interruptor : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal anchoPista = 26;
    static constexpr qreal altoPista = 15;
    static constexpr qreal letra = 11;

    Interruptor(QString texto, Enlace<bool> valor, QWidget* padre = nullptr);

    const QString& texto() const { return texto_; }
    bool encendido() const { return valor_.leer(); }
    // The track, in the switch's own coordinates.
    QRectF pista() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void refrescar();

    QString texto_;
    Enlace<bool> valor_;
    bool armado_ = false;
    bool pintado_ = false;
};

} // namespace tarvela
