#pragma once

// Main thread.

#include <QWidget>

namespace tarvela {

// The small spinning wheel that says work goes on in the background: twelve spokes, the
// brightest turning a step every 1/12 s. It moves with the display clock while shown.
class Girador : public QWidget {
    Q_OBJECT

public:
    static constexpr int lado = 16;
    explicit Girador(QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace tarvela
