/*
 * Runs a set of jobs concurrently and holds back their exceptions, one slot per job, until all
 * threads have joined; the lowest-numbered failure is then rethrown.
 */
#include "analysis/aLaVez.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tarvela {

void aLaVez(std::initializer_list<std::function<void()>> trabajos) {
    if (trabajos.size() == 0) return;
    std::vector<std::exception_ptr> fallos(trabajos.size());
    const auto ejecutar = [&](std::size_t i) {
        try {
            (trabajos.begin()[i])();
        } catch (...) {
            fallos[i] = std::current_exception();
        }
    };
    {
        // Leaving this block joins the threads, so no job can still be writing to fallos when it
        // is read below.
        std::vector<std::jthread> hilos;
        hilos.reserve(trabajos.size() - 1);
        for (std::size_t i = 0; i + 1 < trabajos.size(); ++i) {
            try {
                hilos.emplace_back(ejecutar, i);
            } catch (const std::system_error&) {
                ejecutar(i);
            }
        }
        ejecutar(trabajos.size() - 1);
    }
    for (const std::exception_ptr& f : fallos)
        if (f) std::rethrow_exception(f);
}

} // namespace tarvela
