#pragma once

// Main thread.

#include <QPointer>
#include <QScreen>

#include <memory>

class QScreen;

namespace tarvela {

class VentanaSalida;

// The projector output's window, one at most: opened full size on a chosen screen or in an
// ordinary window, replaced by the next opening, closed by Esc (full screen), by its close
// button, by the menu or by cerrar(). Opening and every way of closing set the engine's
// SalidaPantalla flag, which announces the change. A screen unplugged while the full-screen
// output is on it closes the output, so that no window is left on a screen that is gone.
class SalidaVideo {
public:
    // The one instance of the program.
    static SalidaVideo& compartida();

    // Shows the current engine's master (Motor::actual(); black without one) frameless over
    // the whole of `en`, or, without a screen, in a 960 × 540 window centred on the screen of
    // the focused window. Closes the output already open first.
    void abrir(QScreen* en = nullptr);
    // Closes the output window if there is one.
    void cerrar();

    bool abierta() const { return ventana_ != nullptr; }
    // The output window; none while closed.
    VentanaSalida* ventana() const { return ventana_.get(); }
    // The screen of the full-screen output; none while closed or windowed.
    QScreen* pantalla() const { return pantalla_; }

    // Let go with deleteLater: the window may be closing inside its own event handler.
    struct BorrarLuego {
        void operator()(VentanaSalida* v) const;
    };

private:
    SalidaVideo() = default;
    void alCerrarse(VentanaSalida* v);

    std::unique_ptr<VentanaSalida, BorrarLuego> ventana_;
    QPointer<QScreen> pantalla_;
};

} // namespace tarvela
