#pragma once

// paraCada(): one calling thread at a time (further callers wait their turn); the jobs run
// on the pool's threads and on the caller. Construction and destruction on the owner's
// thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace tarvela {

// A persistent set of worker threads for the image bands of one frame. The caller works
// too: a pool of n threads starts n − 1 of its own, and a pool of 1 runs everything inline.
class PoolHilos {
public:
    // max(1, cores − 1): one core is left for the audio. Cores are those this process may
    // run on (its affinity mask), so `taskset -c 0,1` counts two.
    static int hilosPorDefecto();

    explicit PoolHilos(int hilos = hilosPorDefecto());
    ~PoolHilos();
    PoolHilos(const PoolHilos&) = delete;
    PoolHilos& operator=(const PoolHilos&) = delete;

    int hilos() const { return int(trabajadores_.size()) + 1; }

    // Runs f(i, hilo) for every i in [0, n) and returns when all have run. `hilo` is 0 for
    // the caller and 1 … hilos() − 1 for the workers, so f may use per-thread scratch. f must
    // not throw on a worker; an exception thrown on the caller is rethrown after the others
    // finish.
    template <typename F> void paraCada(int n, F&& f) {
        using Fn = std::remove_reference_t<F>;
        ejecutar(
            n, [](void* ctx, int i, int hilo) { (*static_cast<Fn*>(ctx))(i, hilo); },
            const_cast<void*>(static_cast<const void*>(&f)));
    }

private:
    using Funcion = void (*)(void*, int, int);
    void ejecutar(int n, Funcion fn, void* ctx);
    void trabajar(int hilo, uint64_t llamada, int n, Funcion fn, void* ctx);
    void bucle(int hilo);

    std::vector<std::thread> trabajadores_;
    std::mutex turno_; // one paraCada at a time
    std::mutex m_;
    std::condition_variable hayTrabajo_, terminado_;
    uint64_t generacion_ = 0;
    bool salir_ = false;
    Funcion fn_ = nullptr;
    void* ctx_ = nullptr;
    int n_ = 0;
    std::atomic<uint64_t> tarea_{0};
    std::atomic<int> hechos_{0};
};

} // namespace tarvela
