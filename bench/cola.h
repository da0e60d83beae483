#pragma once

// A queue of jobs that the benchmark's own thread runs by hand, in place of an engine's
// executor: each step then runs alone and nothing waits on a thread hop.

#include "plataforma/Ejecutor.h"

#include <chrono>
#include <deque>
#include <functional>

namespace tarvela::bench {

class Cola final : public Ejecutor {
public:
    void enviar(std::function<void()> trabajo) override { trabajos.push_back(std::move(trabajo)); }
    // Runs the waiting jobs (and those they send); returns how long they took, in ms.
    double ejecutar() {
        const auto t = std::chrono::steady_clock::now();
        while (!trabajos.empty()) {
            auto f = std::move(trabajos.front());
            trabajos.pop_front();
            f();
        }
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t)
            .count();
    }
    std::deque<std::function<void()>> trabajos;
};

} // namespace tarvela::bench
