#pragma once

// Main thread: the binding is written inside the buttons' event handling.

#include "ui/controls/Enlace.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace tarvela {

class BotonDJ;

// A stepper: a label that tells the bound number, then "−" and "+" buttons that move it one
// step (`paso`) down or up within minimo … maximo. A press at a bound writes nothing; a number
// outside the bounds is shown as it is and only a press brings it inside.
class Pasos : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal letra = 11;

    // `texto` makes the label from the bound number.
    Pasos(Enlace<double> valor, double minimo, double maximo, double paso,
          std::function<QString(double)> texto, QWidget* padre = nullptr);

    double valor() const { return valor_.leer(); }
    QString texto() const;
    BotonDJ& menos() const { return *menos_; }
    BotonDJ& mas() const { return *mas_; }
    // Reads the number again and shows it.
    void refrescar();

private:
    void dar(double sentido);

    Enlace<double> valor_;
    double minimo_, maximo_, paso_;
    std::function<QString(double)> texto_;
    QLabel* rotulo_;
    BotonDJ* menos_;
    BotonDJ* mas_;
};

// The whole part of a number, the fraction dropped toward zero, in plain digits ("10" for
// 10.9, "-3" for -3.5); 0 for a number that is not finite.
QString entero(double v);

} // namespace tarvela
