#pragma once

// Main thread.

#include <QObject>
#include <QString>

class QSettings;

namespace tarvela {

// Whether the main window shows the effects bar, the sampler and the microphone panel: three
// switches of the user's own, kept in the user's settings file (not the engine's store: the
// same file even when a test data folder is set) and read as shown when missing. The header's
// toggles change them here; the View menu writes the store and tells Notificaciones, which
// makes them read again. Every change is announced and stored.
class VisibilidadZonas : public QObject {
    Q_OBJECT

public:
    static constexpr const char* claveFX = "ver.fx.v3";
    static constexpr const char* claveSampler = "ver.sampler.v3";
    static constexpr const char* claveMic = "ver.mic.v3";

    explicit VisibilidadZonas(QSettings& almacen, QObject* padre = nullptr);

    // The program's one set, over ajustesEstandar().
    static VisibilidadZonas& compartida();

    bool verFX() const { return verFX_; }
    void ponerVerFX(bool v) { poner(verFX_, claveFX, v); }
    bool verSampler() const { return verSampler_; }
    void ponerVerSampler(bool v) { poner(verSampler_, claveSampler, v); }
    bool verMic() const { return verMic_; }
    void ponerVerMic(bool v) { poner(verMic_, claveMic, v); }

    // Reads the three flags again from the store (after someone else wrote it).
    void releer();

signals:
    void cambio();
    // A change could not be written to the settings file (it still holds for this run).
    void falloGuardado(const QString& mensaje);

private:
    void poner(bool& campo, const char* clave, bool v);

    QSettings& almacen_;
    bool verFX_;
    bool verSampler_;
    bool verMic_;
};

} // namespace tarvela
