#pragma once

// Construction and destruction on the owner's thread; the counters and AvisoCuadro::pedir()
// from any thread. The function runs on the object's own thread only.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tarvela {

// A request for a call at once, off the grid: what shows a picture as soon as it is ready
// (a jump's frame) instead of up to a slot later. Shared by whoever asks and the thread that
// listens; asking after that thread has gone does nothing.
class AvisoCuadro {
public:
    void pedir();

private:
    friend class RitmoCuadros;
    std::mutex m_;
    std::condition_variable_any cv_;
    bool pedido_ = false;
};

// Calls a function on a thread of its own at every slot of a fixed grid of time (every
// `periodo` from the start, on the steady clock), sleeping until each slot. A call that ends
// past the next slot skips the slots it overran instead of catching up, so a slow frame
// never makes a burst of frames. A request through `aviso` brings the next call forward to
// at once (right after the current one, if one is running), and the grid goes on from that
// call: between two calls, any number of requests make one. Destroying the object stops the
// thread after the current call.
class RitmoCuadros {
public:
    using Reloj = std::chrono::steady_clock;

    RitmoCuadros(std::string nombre, Reloj::duration periodo, std::function<void()> funcion,
                 std::shared_ptr<AvisoCuadro> aviso = {});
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
    const std::shared_ptr<AvisoCuadro> aviso_;
    // Last: started once everything above exists, stopped first.
    std::jthread hilo_;
};

} // namespace tarvela
