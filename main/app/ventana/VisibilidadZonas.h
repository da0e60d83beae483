#pragma once

// Main thread.

#include <QObject>
#include <QString>

namespace tarvela {

class AlmacenAjustes;

// Whether the main window shows the effects bar, the sampler and the microphone panel: three
// switches kept in the settings store (the separate one of a data folder set by
// "TARVDJ_DATOS", else the user's) and read as shown when missing. The header's toggles and
// the View menu change the program's one set (compartida()); the menu also tells
// Notificaciones, which makes any other set over the store read it again. Every change is
// announced and stored; a store that refuses it is said once, until a write succeeds again.
class VisibilidadZonas : public QObject {
    Q_OBJECT

public:
    static constexpr const char* claveFX = "ver.fx.v3";
    static constexpr const char* claveSampler = "ver.sampler.v3";
    static constexpr const char* claveMic = "ver.mic.v3";

    explicit VisibilidadZonas(AlmacenAjustes& almacen, QObject* padre = nullptr);

    // The program's one set, over the settings file of archivoAjustes().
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

    AlmacenAjustes& almacen_;
    bool fallando_ = false;
    bool verFX_;
    bool verSampler_;
    bool verMic_;
};

} // namespace tarvela
