#pragma once

// Main thread.

#include <QWidget>

#include <functional>

class QTabWidget;

namespace tarvela {

class Motor;

// The preferences window: seven tabs, each one area of Motor::prefs() (the shortcuts tab
// edits the shortcut store instead). Every change takes effect and is stored at once; there
// is nothing to apply or cancel.
class VentanaPreferencias : public QWidget {
    Q_OBJECT

public:
    // The tab widget's fixed size.
    static constexpr int ancho = 640;
    static constexpr int alto = 520;

    explicit VentanaPreferencias(Motor& motor, QWidget* padre = nullptr);

    QTabWidget& pestanas() const { return *pestanas_; }

    // What the "Automix" tab holds: the engine's Automix settings pane.
    static QWidget* crearAjustesAutomix(Motor& motor);

private:
    QTabWidget* pestanas_;
};

} // namespace tarvela
