/*
 * Keeps at most one output window and carries it from opening to disposal. abrir closes the old
 * window, builds the new one and connects its exits, which all lead through close() and the
 * cerrada signal to alCerrarse, where the pointer is dropped and the flag lowered.
 */
#include "ui/video/SalidaVideo.h"

#include "decks/Motor.h"
#include "ui/video/VentanaSalida.h"
#include "video/SalidaPantalla.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace tarvela {

void SalidaVideo::BorrarLuego::operator()(VentanaSalida* v) const {
    v->deleteLater();
}

namespace {

template <class V, class... A>
std::unique_ptr<VentanaSalida, SalidaVideo::BorrarLuego> crear(A&&... a) {
    return std::unique_ptr<VentanaSalida, SalidaVideo::BorrarLuego>(
        std::make_unique<V>(std::forward<A>(a)...).release());
}

} // namespace

SalidaVideo& SalidaVideo::compartida() {
    static SalidaVideo s;
    return s;
}

void SalidaVideo::abrir(QScreen* en) {
    // Closing comes first so that alCerrarse still finds the old window in ventana_ and clears its
    // state.
    cerrar();
    Motor* motor = Motor::actual();
    VideoMotor* video = motor ? &motor->video() : nullptr;
    std::unique_ptr<VentanaSalida, BorrarLuego> v =
        en ? crear<VentanaCompleta>(video, *en) : crear<VentanaSalida>(video);
    if (!en) {
        const QWindow* foco = QGuiApplication::focusWindow();
        const QScreen* s = foco ? foco->screen() : QGuiApplication::primaryScreen();
        if (s) {
            // In a free area of 1920 × 1040 at the origin, a 960 × 540 window lands at (480, 250).
            QRect r(QPoint(), v->size());
            r.moveCenter(s->availableGeometry().center());
            v->move(r.topLeft());
        }
    }
    VentanaSalida* w = v.get();
    QObject::connect(w, &VentanaSalida::cerrada, w, [this, w] { alCerrarse(w); });
    if (en) {
        // Never left on a screen that is gone: Qt would move it, full size, onto another one.
        QObject::connect(qApp, &QGuiApplication::screenRemoved, w, [this](QScreen* s) {
            if (s == pantalla_) cerrar();
        });
    }
    // The shared instance is a static that lasts until the program exits; this closes the window
    // while the application object still exists.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [this] { cerrar(); });
    ventana_ = std::move(v);
    pantalla_ = en;
    if (en)
        w->showFullScreen();
    else
        w->show();
    w->raise();
    w->activateWindow();
    SalidaPantalla::compartida().ponerAbierta(true);
}

void SalidaVideo::cerrar() {
    if (ventana_) ventana_->close();
}

void SalidaVideo::alCerrarse(VentanaSalida* v) {
    // A cerrada from a window that is no longer the current one must not drop its successor.
    if (v != ventana_.get()) return;
    ventana_.reset();
    pantalla_ = nullptr;
    SalidaPantalla::compartida().ponerAbierta(false);
}

} // namespace tarvela
