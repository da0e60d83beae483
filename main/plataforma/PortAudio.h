#pragma once

// Main thread: every operation. The streams' callbacks run on PortAudio's threads.

#include "plataforma/FlujoAudio.h"

namespace tarvela {

// The audio system over PortAudio (ALSA, JACK, PulseAudio/PipeWire through ALSA). Streams
// are planar 32-bit float; a device that refuses 44100 Hz runs at its own default rate
// with a converter in between. The list of devices is read again at every call while no
// stream is open (PortAudio only sees new devices after it starts over).
class ProveedorPortAudio final : public ProveedorAudio {
public:
    ProveedorPortAudio();
    ~ProveedorPortAudio() override;

    std::vector<DispositivoSistema> dispositivos() override;
    int salidaPredeterminada() override;
    int entradaPredeterminada() override;
    std::unique_ptr<FlujoAudio> abrirSalida(int indice, RellenoAudio relleno) override;
    std::unique_ptr<FlujoAudio> abrirEntrada(int indice, CapturaAudio captura) override;
};

} // namespace tarvela
