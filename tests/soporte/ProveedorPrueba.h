#pragma once

// Main thread.

#include "plataforma/FlujoAudio.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvela::pruebas {

// A sound system without a sound card: an output, a headphone output and a microphone
// whose streams never pull or push audio, so that a test pumps the mixer itself and nothing
// else renders at the same time. Streams report no latency.
class ProveedorPrueba final : public ProveedorAudio {
public:
    struct Apertura {
        bool salida;
        int indice; // -1 = the default device
    };

    std::vector<DispositivoSistema> lista{{0, "Prueba", "Salida", 2, 0},
                                          {1, "Prueba", "Auriculares", 2, 0},
                                          {2, "Prueba", "Micrófono", 0, 2}};
    // When set, starting an output stream throws Fallo with this message.
    std::optional<std::string> fallo;
    // Called whenever a started stream stops (stopped or closed).
    std::function<void()> alDetener;

    // Every stream opened, in order.
    std::vector<Apertura> aperturas;
    // Streams started and not stopped.
    int activos = 0;

    std::vector<DispositivoSistema> dispositivos() override { return lista; }
    int salidaPredeterminada() override { return 0; }
    int entradaPredeterminada() override { return 2; }
    std::unique_ptr<FlujoAudio> abrirSalida(int indice, RellenoAudio relleno) override;
    std::unique_ptr<FlujoAudio> abrirEntrada(int indice, CapturaAudio captura) override;
};

} // namespace tarvela::pruebas
