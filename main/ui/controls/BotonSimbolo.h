#pragma once

// Main thread: the action runs inside the button's event handling.

#include <QAbstractButton>
#include <QColor>

namespace tarvela {

// A button that is only a named symbol (FiguraSimbolo's table) in one colour: the mixer's
// transition arrows, the close button of a deck's message. It dims while pressed.
class BotonSimbolo : public QAbstractButton {
    Q_OBJECT

public:
    // `lado`: the side of the symbol's square, in logical pixels.
    BotonSimbolo(QString simbolo, QColor color, qreal lado, QWidget* padre = nullptr);

    const QString& simbolo() const { return simbolo_; }
    const QColor& color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString simbolo_;
    QColor color_;
    qreal lado_;
};

} // namespace tarvela
