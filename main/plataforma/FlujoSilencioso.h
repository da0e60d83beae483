#pragma once

// Main thread: iniciar(), detener(), the queries. Its own thread calls the RellenoAudio.

#include "plataforma/FlujoAudio.h"
#include "plataforma/Prioridad.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace tarvela {

// What paces the silent output's blocks: a clock and a sleep until a moment of it. Both are
// called from the stream's own thread.
struct RelojFlujo {
    using Instante = std::chrono::steady_clock::time_point;
    std::function<Instante()> ahora;
    std::function<void(Instante)> dormirHasta;
    // The steady clock. Tests pass a clock they move themselves.
    static RelojFlujo sistema();
};

// "Sin salida": an output without a device. Its own thread calls the fill callback with
// blocks of 512 frames at the pace of the clock and drops what it gets, so the whole
// engine runs on a machine without sound hardware. The thread runs with real-time
// scheduling where tiempoReal can give it.
class FlujoSilencioso final : public FlujoAudio {
public:
    static constexpr int bloque = 512;

    explicit FlujoSilencioso(RellenoAudio relleno, TiempoReal& tiempoReal = TiempoReal::proceso(),
                             RelojFlujo reloj = RelojFlujo::sistema());
    ~FlujoSilencioso() override;

    void iniciar() override;
    void detener() override;
    bool activo() const override { return hilo_.joinable(); }
    bool perdido() const override { return false; }
    double latencia() const override { return double(bloque) / frecuenciaFlujos; }

    // Frames rendered since construction.
    int64_t cuadros() const { return cuadros_.load(std::memory_order_relaxed); }

private:
    void bucle();

    RellenoAudio relleno_;
    TiempoReal& tiempoReal_;
    RelojFlujo reloj_;
    std::unique_ptr<float[]> l_, r_;
    std::atomic<bool> seguir_{false};
    std::atomic<int64_t> cuadros_{0};
    std::thread hilo_;
};

} // namespace tarvela
