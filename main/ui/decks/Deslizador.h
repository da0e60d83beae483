#pragma once

// Main thread: the binding is read and written inside the slider's event handling.

#include "ui/controls/Color.h"
#include "ui/controls/Enlace.h"

#include <QSlider>

namespace tarvela {

// A small horizontal slider bound to a number: a thin track filled up to a round cap. The
// value moves in steps of 1 / escala between minimo and maximo (escala 1: whole numbers);
// a click away from the cap moves it there at once, then drags it. Every move is written
// through the binding; a change heard from the model moves the cap.
class Deslizador : public QSlider {
    Q_OBJECT

public:
    static constexpr int alto = 14;

    Deslizador(Enlace<double> valor, double minimo, double maximo, int escala = 1000,
               QColor color = Color::blanco, QWidget* padre = nullptr);

    // The value the cap stands for.
    double valorMostrado() const { return value() / double(escala_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void sincronizar();

    Enlace<double> valor_;
    int escala_;
    QColor color_;
};

} // namespace tarvela
