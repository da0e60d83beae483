#pragma once

// Main thread.

#include <QWidget>

class QLayout;

namespace tarvela {

// The rounded dark card that groups a panel's controls: the content inside a margin of
// `relleno` logical pixels on every side, over a Color::panel fill with a faint rim.
class Panel : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal radio = 9;

    explicit Panel(QWidget* contenido, int relleno = 8, QWidget* padre = nullptr);
    explicit Panel(QLayout* contenido, int relleno = 8, QWidget* padre = nullptr);

    // A panel around `contenido` that fills `dueno` (a view that is a panel and more).
    static Panel* envolver(QWidget* dueno, QLayout* contenido, int relleno = 8);

    int relleno() const { return relleno_; }
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    explicit Panel(int relleno, QWidget* padre);

    int relleno_;
};

} // namespace tarvela
