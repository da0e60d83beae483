#pragma once

// Main thread: programar(); the job runs on the main thread.

#include <chrono>
#include <functional>

namespace tarvela {

// Where the models put work that must wait a while (the library's delayed save): the main
// thread's event loop by default. Tests inject one whose time they move by hand.
class Temporizador {
public:
    virtual ~Temporizador() = default;
    // Runs the job once on the main thread, `espera` from now. Nothing cancels it: a job
    // that may outlive its owner checks that the owner is still there.
    virtual void programar(std::chrono::milliseconds espera, std::function<void()> trabajo) = 0;
};

// A precise single-shot timer of the main thread's event loop.
class TemporizadorPrincipal final : public Temporizador {
public:
    void programar(std::chrono::milliseconds espera, std::function<void()> trabajo) override;
};

} // namespace tarvela
