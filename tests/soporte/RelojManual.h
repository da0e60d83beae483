#pragma once

// Main thread (the test's) moves it; it may be read from any thread (the real-time players,
// clip decoders).

#include "plataforma/Reloj.h"

#include <atomic>

namespace tarvela::pruebas {

// A clock moved only by the test. The real-time players take a plain function for their
// clock: ahoraRT() reads the most recently created manual clock, so that the engine and the
// players it renders see the same time.
class RelojManual final : public Reloj {
public:
    // Starts at monotonic second 1000 and at 2025-03-03 21:05:09 UTC on the wall clock.
    RelojManual();
    ~RelojManual() override;

    double monotono() const override { return monotono_; }
    double pared() const override { return pared_; }

    // Moves both clocks forward.
    void avanzar(double segundos);
    void ponerPared(double segundosDesdeReferencia) { pared_ = segundosDesdeReferencia; }

    // For DeckRT::reloj.
    static double ahoraRT();

private:
    std::atomic<double> monotono_ = 1000;
    std::atomic<double> pared_;
};

} // namespace tarvela::pruebas
