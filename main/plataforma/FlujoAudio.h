#pragma once

// Main thread: every operation of FlujoAudio and ProveedorAudio. The stream's own thread
// (the device's real-time thread, or the silent backend's thread) calls RellenoAudio and
// CapturaAudio.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvela {

// Frames always cross this layer as planar stereo 32-bit float at 44100 Hz: a stream whose
// device runs at another rate converts on its own side.
inline constexpr int frecuenciaFlujos = 44100;

// Fills n frames of the left and right buffers (n may be anything a device asks for).
using RellenoAudio = std::function<void(float* l, float* r, int n)>;
// Receives n captured frames; the pointers are valid only during the call.
using CapturaAudio = std::function<void(const float* l, const float* r, int n)>;

// A device as the audio system lists it. `indice` is valid until the list is read again.
struct DispositivoSistema {
    int indice = -1;
    std::string api;
    std::string nombre;
    int salidas = 0;
    int entradas = 0;
};

// One open output or input stream. Destroying it stops and closes it.
class FlujoAudio {
public:
    virtual ~FlujoAudio() = default;
    // Throws Fallo with the system's reason.
    virtual void iniciar() = 0;
    virtual void detener() = 0;
    virtual bool activo() const = 0;
    // True once the stream has stopped by itself (device lost, driver error) while it was
    // meant to run. Nothing notifies it: the owner polls.
    virtual bool perdido() const = 0;
    // Output latency in seconds as the system reports it.
    virtual double latencia() const = 0;
};

// The audio system: its devices and streams. Open streams keep the system up.
class ProveedorAudio {
public:
    virtual ~ProveedorAudio() = default;
    virtual std::vector<DispositivoSistema> dispositivos() = 0;
    // Indices of the system's default devices, -1 when there is none.
    virtual int salidaPredeterminada() = 0;
    virtual int entradaPredeterminada() = 0;
    // Unstarted streams on the device `indice` (-1: the default). Throw Fallo.
    virtual std::unique_ptr<FlujoAudio> abrirSalida(int indice, RellenoAudio relleno) = 0;
    virtual std::unique_ptr<FlujoAudio> abrirEntrada(int indice, CapturaAudio captura) = 0;
};

// The machine's audio system (PortAudio), created at first use.
ProveedorAudio& proveedorSistema();

} // namespace tarvela
