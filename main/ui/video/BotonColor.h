#pragma once

// Main thread: the chooser blocks its caller until the user closes it.

#include "ui/controls/Enlace.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvela {

// A layer colour as three sRGB components 0 … 1.
struct ColorCapa {
    double rojo = 1, verde = 1, azul = 1;
    bool operator==(const ColorCapa&) const = default;
};

// A colour well: a swatch of the bound colour at full opacity; a click opens the colour
// chooser. A picked colour is taken in sRGB, its opacity ignored, and written component by
// component: red, then green, then blue.
class BotonColor : public QWidget {
    Q_OBJECT

public:
    static constexpr int ancho = 30, alto = 18;

    BotonColor(Enlace<double> rojo, Enlace<double> verde, Enlace<double> azul,
               QWidget* padre = nullptr);

    ColorCapa color() const;
    // What a pick does with the chosen colour; nothing for a colour with no sRGB form.
    void aplicar(const QColor& elegido);

    QSize sizeHint() const override { return QSize(ancho, alto); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Enlace<double> rojo_, verde_, azul_;
    ColorCapa pintado_;
};

// What the colour well runs to let the user choose (the platform's colour chooser by
// default): given the current colour, the chosen one, or none when cancelled. Tests put
// their own in its place; an empty one brings back the real chooser.
using SelectorColor = std::function<std::optional<QColor>(const QColor& actual)>;
void ponerSelectorColor(SelectorColor selector);

} // namespace tarvela
