/*
 * Keeps jobs sorted by due time and runs them as the test advances the clock.
 */
#include "soporte/TemporizadorManual.h"

#include <utility>

namespace tarvela::pruebas {

void TemporizadorManual::programar(std::chrono::milliseconds espera,
                                   std::function<void()> trabajo) {
    trabajos_.emplace(ahora_ + espera, std::move(trabajo));
}

void TemporizadorManual::avanzar(std::chrono::milliseconds tiempo) {
    const auto fin = ahora_ + tiempo;
    while (!trabajos_.empty() && trabajos_.begin()->first <= fin) {
        const auto it = trabajos_.begin();
        // A job due at 30 that schedules another 10 ms ahead places it at 40, whatever the target.
        ahora_ = it->first;
        std::function<void()> t = std::move(it->second);
        trabajos_.erase(it);
        t();
    }
    ahora_ = fin;
}

} // namespace tarvela::pruebas
