#pragma once

// Construction and destruction on the owner's thread; the counters from any thread. The
// function runs on the object's own thread only.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tarvela {

// Calls a function on a thread of its own at every slot of a fixed grid of time (every
// `periodo` from the start, on the steady clock), sleeping until each slot. A call that ends
// past the next slot skips the slots it overran instead of catching up, so a slow frame
// never makes a burst of frames. Destroying the object stops the thread after the current
// call.
class RitmoCuadros {
public:
    using Reloj = std::chrono::steady_clock;

    RitmoCuadros(std::string nombre, Reloj::duration periodo, std::function<void()> funcion);
    ~RitmoCuadros();
    RitmoCuadros(const RitmoCuadros&) = delete;
    RitmoCuadros& operator=(const RitmoCuadros&) = delete;

    // Slots that have come so far: those used for a call and those skipped.
    long ranuras() const { return ranuras_.load(std::memory_order_relaxed); }
    long saltadas() const { return saltadas_.load(std::memory_order_relaxed); }

private:
    void bucle(std::stop_token parar);

    const Reloj::duration periodo_;
    const std::function<void()> funcion_;
    std::atomic<long> ranuras_{0};
    std::atomic<long> saltadas_{0};
    std::mutex m_;
    std::condition_variable_any cv_;
    // Last: started once everything above exists, stopped first.
    std::jthread hilo_;
};

} // namespace tarvela
