#pragma once

// Main thread.

#include "audio/DispositivoAudio.h"

#include <QWidget>

#include <vector>

class QPushButton;

namespace tarvela {

class Motor;
class SelectorPrefs;

// The panes of the preferences window, each a form of controls bound to Motor::prefs().
QWidget* crearPrefsGeneral(Motor& motor);
QWidget* crearPrefsMezcla(Motor& motor);
QWidget* crearPrefsGrabacionVideo(Motor& motor);
QWidget* crearPrefsApariencia(Motor& motor);

// The audio pane: the three device pickers over one list of the computer's devices, taken
// when the pane is made and replaced only by "Volver a buscar dispositivos". The headphone
// device picker is there only while the headphone mode is "Otro dispositivo de audio".
class AudioPrefs : public QWidget {
    Q_OBJECT

public:
    explicit AudioPrefs(Motor& motor, QWidget* padre = nullptr);

    const std::vector<DispositivoAudio>& dispositivos() const { return dispositivos_; }
    // Reads the device list again and rebuilds the pickers' rows; changes no preference.
    void volverABuscar();

    SelectorPrefs& salida() const { return *salida_; }
    SelectorPrefs& preescucha() const { return *preescucha_; }
    SelectorPrefs& auriculares() const { return *auriculares_; }
    SelectorPrefs& microfono() const { return *mic_; }
    QPushButton& botonBuscar() const { return *buscar_; }
    bool conAuriculares() const;

private:
    void llenar();
    void mostrarAuriculares();

    Motor& motor_;
    std::vector<DispositivoAudio> dispositivos_;
    SelectorPrefs* salida_;
    SelectorPrefs* preescucha_;
    SelectorPrefs* auriculares_;
    SelectorPrefs* mic_;
    QPushButton* buscar_;
};

} // namespace tarvela
