#pragma once

// The test's thread only.

#include "plataforma/Temporizador.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>

namespace tarvela::pruebas {

// A timer whose time moves only when the test says: a job runs inside avanzar() once its
// wait has gone by, in the order of the moments they fall due (in the order they were
// scheduled at the same moment).
class TemporizadorManual final : public Temporizador {
public:
    void programar(std::chrono::milliseconds espera, std::function<void()> trabajo) override;

    // Moves time forward, running every job that falls due up to the new time, the ones
    // those jobs schedule too.
    void avanzar(std::chrono::milliseconds tiempo);
    // Jobs not yet run.
    size_t pendientes() const { return trabajos_.size(); }

private:
    std::chrono::milliseconds ahora_{0};
    std::multimap<std::chrono::milliseconds, std::function<void()>> trabajos_;
};

} // namespace tarvela::pruebas
