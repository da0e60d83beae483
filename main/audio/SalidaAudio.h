#pragma once

// Main thread: every operation and alPerderSalida. Render thread (the output device's, or
// the silent backend's): renderPorPartes() through the main stream, leerAuriculares()
// through the headphone stream. Capture thread: escribirMic().

#include "audio/FuenteMezcla.h"
#include "plataforma/FlujoAudio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace tarvela {

// Connects the mix to the sound hardware: the main output (the whole mix), an optional
// headphone output on a second device (the cue the mixer leaves in its headphone ring) and
// an optional microphone input (into the mixer's microphone ring). Without any output
// device, or when "Sin salida" is chosen, an output runs on the silent backend.
//
// Nothing tells us when a device goes away: a timer checks the streams twice a second and
// opens a lost one again; if that fails the failure reaches alPerderSalida.
class SalidaAudio {
public:
    static constexpr int margenAuriculares = 4096;
    static constexpr int esperaMaximaMic = 2048;
    static constexpr double latenciaMaxima = 0.25;

    explicit SalidaAudio(FuenteMezcla& mezclador, ProveedorAudio& proveedor = proveedorSistema());
    ~SalidaAudio();
    SalidaAudio(const SalidaAudio&) = delete;
    SalidaAudio& operator=(const SalidaAudio&) = delete;

    // Opens a fresh main output on the device (0: the system default; an identifier that
    // is not listed also gives the default) and starts it. Throws Fallo with the reason;
    // the caller shows it after "No se pudo iniciar el audio: ".
    void iniciar(uint32_t dispositivo = 0);
    // Stops every output and input; the main output stays in place for reanudar().
    void detener();
    // Starts the main output again if it is not running; a failure is ignored.
    void reanudar();
    // None or 0 only turns the headphone output off.
    void auriculares(std::optional<uint32_t> en);
    // On Linux no permission is asked: any user who can open the device may record.
    void microfono(bool activo, uint32_t dispositivo = 0);

    // Seconds, limited to 0 ... latenciaMaxima (0 for a negative or undefined report).
    static double medirLatencia(const FlujoAudio& flujo);
    double latencia() const { return latencia_; }
    bool enMarcha() const;
    bool sinSalida() const { return principalSilenciosa_; }
    bool hayAuriculares() const { return auriculares_ != nullptr; }
    bool hayMicrofono() const { return mic_ != nullptr; }

    // Checks for lost streams; the timer calls it, tests may call it directly.
    void vigilar();

    // Told when an output or input fails to start or to come back.
    std::function<void(const std::string&)> alPerderSalida;

    // The stream callbacks, public so that their arithmetic can be checked on its own.
    // Renders n frames in slices of at most FuenteMezcla::maxFrames.
    static void renderPorPartes(FuenteMezcla& mezcla, float* l, float* r, int n);
    // Drops the backlog beyond n + margenAuriculares frames, then reads n frames.
    static void leerAuriculares(AnilloAudio& anillo, float* l, float* r, int n);
    // Keeps at most esperaMaximaMic frames waiting, then appends n frames.
    static void escribirMic(AnilloAudio& anillo, const float* l, const float* r, int n);

private:
    std::unique_ptr<FlujoAudio> abrirSalida(uint32_t dispositivo, RellenoAudio relleno,
                                            bool* silenciosa);
    void abrirPrincipal();
    void abrirAuriculares();
    void abrirMic();
    void avisar(const std::string& mensaje);

    FuenteMezcla& mezclador_;
    ProveedorAudio& proveedor_;
    std::unique_ptr<FlujoAudio> principal_;
    std::unique_ptr<FlujoAudio> auriculares_;
    std::unique_ptr<FlujoAudio> mic_;
    uint32_t dispositivo_ = 0;
    uint32_t dispositivoAuriculares_ = 0;
    uint32_t dispositivoMic_ = 0;
    bool principalSilenciosa_ = false;
    double latencia_ = 0;
    std::unique_ptr<QTimer> vigia_;
};

} // namespace tarvela
