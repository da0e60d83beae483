#pragma once

// What the tests of windows share: waiting for windows on a real display (under Xvfb),
// judging the pictures they show, counting the output windows, pressing Esc.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include "ui/video/VentanaSalida.h"

#include <functional>

namespace tarvela::pruebas {

// Runs the event loop until `listo` holds, at most `segundos`; whether it held.
inline bool esperarQue(const std::function<bool()>& listo, double segundos = 10) {
    QElapsedTimer t;
    t.start();
    while (!listo()) {
        if (t.elapsed() > qint64(segundos * 1000)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Shows the window and waits until the display has exposed it.
inline bool mostrarYEsperar(QWidget& w) {
    w.show();
    return esperarQue([&] { return w.windowHandle() && w.windowHandle()->isExposed(); });
}

// The share of the pixels of `zona` (a grid of 24 × 24 probes) that are not black.
inline double partePintada(const QImage& img, QRect zona) {
    zona &= img.rect();
    if (zona.isEmpty()) return 0;
    int pintados = 0, total = 0;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i) {
            const QColor c = img.pixelColor(zona.left() + (2 * i + 1) * zona.width() / 48,
                                            zona.top() + (2 * j + 1) * zona.height() / 48);
            ++total;
            if (c.red() + c.green() + c.blue() > 24) ++pintados;
        }
    return double(pintados) / total;
}

// The projector output windows that exist, once those already closed are gone.
inline int ventanasSalida() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<VentanaSalida*>(w)) ++n;
    return n;
}

inline void pulsarEsc(QWidget* w) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
}

} // namespace tarvela::pruebas
