/*
 * Divides a range among threads, joins them and passes on a failure, with the number of parts
 * capped by the available processors.
 */
#include "library/enParalelo.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace tarvela {

size_t hilosDisponibles() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        return static_cast<size_t>(std::max(1, CPU_COUNT(&cpus)));
    return std::max(1u, std::thread::hardware_concurrency());
}

size_t partesDe(size_t n, size_t minimo) {
    // With minimo 4, 10 elements give at most 2 parts; 3 give 0, raised to 1.
    return std::clamp<size_t>(n / std::max<size_t>(minimo, 1), 1, hilosDisponibles());
}

void enParalelo(size_t n, size_t minimo,
                FuncionRef<void(size_t parte, size_t desde, size_t hasta)> trabajo) {
    const size_t partes = partesDe(n, minimo);
    if (partes == 1) {
        trabajo(0, 0, n);
        return;
    }
    std::vector<std::exception_ptr> fallos(partes);
    {
        std::vector<std::jthread> hilos;
        hilos.reserve(partes);
        for (size_t h = 0; h < partes; ++h)
            hilos.emplace_back([&, h] {
                try {
                    // For n = 10 in 3 parts the bounds are 0, 3, 6 and 10.
                    trabajo(h, h * n / partes, (h + 1) * n / partes);
                } catch (...) {
                    // An exception escaping a thread would terminate the process; each part has
                    // its own slot, read after the joins.
                    fallos[h] = std::current_exception();
                }
            });
    }
    for (const std::exception_ptr& f : fallos)
        if (f) std::rethrow_exception(f);
}

} // namespace tarvela
