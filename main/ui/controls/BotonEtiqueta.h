#pragma once

// Main thread: the action runs inside the button's event handling.

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <functional>
#include <optional>

namespace tarvela {

// How a button with a symbol looks: the symbol and its label in one colour on a rounded fill.
struct AspectoBoton {
    QString simbolo;
    QColor tinta;
    QColor relleno;
    qreal letra = 13;
    QFont::Weight peso = QFont::Normal;
    qreal margenX = 10, margenY = 5;
    qreal radio = 6;
    // The label's width (symbol and text, centred in it); none: as wide as they are.
    std::optional<qreal> anchoEtiqueta = {};
};

// A push button whose label is a named symbol followed by a text, on a rounded fill. A click
// (press and release over it) runs the action; it dims while pressed.
class BotonEtiqueta : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr qreal separacion = 5;

    BotonEtiqueta(QString texto, AspectoBoton aspecto, std::function<void()> accion,
                  QWidget* padre = nullptr);

    const AspectoBoton& aspecto() const { return aspecto_; }
    // A new look or text; the size follows.
    void ponerAspecto(QString texto, AspectoBoton aspecto);
    // The square the symbol is drawn into, beside a text of that size.
    static qreal ladoSimbolo(qreal letra);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont fuente() const;

    AspectoBoton aspecto_;
};

} // namespace tarvela
