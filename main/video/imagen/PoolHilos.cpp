#include "video/imagen/PoolHilos.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

namespace tarvela {

int PoolHilos::hilosPorDefecto() {
    int nucleos = 0;
    cpu_set_t conjunto;
    CPU_ZERO(&conjunto);
    if (sched_getaffinity(0, sizeof conjunto, &conjunto) == 0) nucleos = CPU_COUNT(&conjunto);
    if (nucleos <= 0) nucleos = int(std::thread::hardware_concurrency());
    return std::max(1, nucleos - 1);
}

PoolHilos::PoolHilos(int hilos) {
    for (int h = 1; h < std::max(1, hilos); ++h) {
        trabajadores_.emplace_back([this, h] { bucle(h); });
        // Named, so that their time can be told from the rest (top -H, the benchmarks).
        pthread_setname_np(trabajadores_.back().native_handle(), "dj.render");
    }
}

PoolHilos::~PoolHilos() {
    {
        std::lock_guard g(m_);
        salir_ = true;
    }
    hayTrabajo_.notify_all();
    for (std::thread& t : trabajadores_)
        t.join();
}

// The jobs of one paraCada are claimed from `tarea_`: the call's number in the high 32 bits,
// the next job's index in the low ones, so that a worker that wakes late for a call already
// done cannot take a job of the next one. The caller waits only for the jobs claimed, never
// for a worker that has not started: on a busy machine a worker's wake-up can take a time
// slice, and waiting for it at every pass of a frame left the second thread buying little.
void PoolHilos::trabajar(int hilo, uint64_t llamada, int n, Funcion fn, void* ctx) {
    for (;;) {
        uint64_t t = tarea_.load(std::memory_order_relaxed);
        int i = 0;
        do {
            i = int(t & 0xffffffffu);
            if ((t >> 32) != (llamada & 0xffffffffu) || i >= n) return;
        } while (!tarea_.compare_exchange_weak(t, t + 1, std::memory_order_acquire,
                                               std::memory_order_relaxed));
        fn(ctx, i, hilo);
        if (hechos_.fetch_add(1, std::memory_order_acq_rel) + 1 == n) {
            std::lock_guard g(m_);
            terminado_.notify_one();
        }
    }
}

void PoolHilos::bucle(int hilo) {
    uint64_t vista = 0;
    std::unique_lock lk(m_);
    for (;;) {
        hayTrabajo_.wait(lk, [&] { return salir_ || generacion_ != vista; });
        if (salir_) return;
        vista = generacion_;
        const int n = n_;
        const Funcion fn = fn_;
        void* const ctx = ctx_;
        lk.unlock();
        trabajar(hilo, vista, n, fn, ctx);
        lk.lock();
    }
}

void PoolHilos::ejecutar(int n, Funcion fn, void* ctx) {
    if (n <= 0) return;
    std::lock_guard turno(turno_);
    if (trabajadores_.empty() || n == 1) {
        for (int i = 0; i < n; ++i)
            fn(ctx, i, 0);
        return;
    }
    uint64_t llamada = 0;
    {
        std::lock_guard g(m_);
        fn_ = fn;
        ctx_ = ctx;
        n_ = n;
        llamada = ++generacion_;
        hechos_.store(0, std::memory_order_relaxed);
        tarea_.store((llamada & 0xffffffffu) << 32, std::memory_order_release);
    }
    hayTrabajo_.notify_all();
    std::exception_ptr fallo;
    try {
        trabajar(0, llamada, n, fn, ctx);
    } catch (...) {
        fallo = std::current_exception();
        // The job that threw counts as done, and so do those nobody has claimed yet.
        const uint64_t t = tarea_.exchange(((llamada & 0xffffffffu) << 32) | uint64_t(n),
                                           std::memory_order_acq_rel);
        const int sinEmpezar = n - std::min(n, int(t & 0xffffffffu));
        hechos_.fetch_add(1 + sinEmpezar, std::memory_order_acq_rel);
    }
    std::unique_lock lk(m_);
    terminado_.wait(lk, [&] { return hechos_.load(std::memory_order_acquire) >= n; });
    if (fallo) std::rethrow_exception(fallo);
}

} // namespace tarvela
