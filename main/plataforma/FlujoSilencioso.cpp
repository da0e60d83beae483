#include "plataforma/FlujoSilencioso.h"

#include "plataforma/Prioridad.h"

#include <pthread.h>

namespace tarvela {

RelojFlujo RelojFlujo::sistema() {
    return {[] { return std::chrono::steady_clock::now(); },
            [](Instante t) { std::this_thread::sleep_until(t); }};
}

FlujoSilencioso::FlujoSilencioso(RellenoAudio relleno, TiempoReal& tiempoReal, RelojFlujo reloj)
    : relleno_(std::move(relleno)), tiempoReal_(tiempoReal), reloj_(std::move(reloj)),
      l_(std::make_unique<float[]>(bloque)), r_(std::make_unique<float[]>(bloque)) {}

FlujoSilencioso::~FlujoSilencioso() {
    detener();
}

void FlujoSilencioso::iniciar() {
    if (hilo_.joinable()) return;
    seguir_ = true;
    hilo_ = std::thread([this] { bucle(); });
    pthread_setname_np(hilo_.native_handle(), "dj.sin-salida");
}

void FlujoSilencioso::detener() {
    seguir_ = false;
    if (hilo_.joinable()) hilo_.join();
}

void FlujoSilencioso::bucle() {
    // Before the first block: a device's callback thread would be real-time as well.
    tiempoReal_.hacer();
    using Duracion = RelojFlujo::Instante::duration;
    const auto periodo = std::chrono::duration_cast<Duracion>(
        std::chrono::duration<double>(double(bloque) / frecuenciaFlujos));
    // Deadlines are counted from one origin, so the pace does not drift with the time
    // each block takes; after a long stall (suspend, debugger) the origin moves instead
    // of rendering the missed time in a burst.
    auto origen = reloj_.ahora();
    int64_t k = 0;
    while (seguir_.load(std::memory_order_relaxed)) {
        relleno_(l_.get(), r_.get(), bloque);
        cuadros_.fetch_add(bloque, std::memory_order_relaxed);
        ++k;
        const auto siguiente = origen + k * periodo;
        const auto ahora = reloj_.ahora();
        if (ahora - siguiente > 8 * periodo) {
            origen = ahora;
            k = 0;
            continue;
        }
        reloj_.dormirHasta(siguiente);
    }
}

} // namespace tarvela
