#pragma once

// Main thread.

#include "automix/Automix.h"

#include <QPointer>
#include <QWidget>

namespace tarvela {

// The thin purple bar of a running automatic transition: a faint track with the elapsed part
// (Automix::progreso) filled. Redrawn whenever Automix announces a change (every tick while
// a transition runs).
class BarraTransicion : public QWidget {
    Q_OBJECT

public:
    static constexpr int alto = 4;

    explicit BarraTransicion(Automix& automix, QWidget* padre = nullptr);

    double progreso() const;
    void pintar(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<Automix> automix_;
};

} // namespace tarvela
