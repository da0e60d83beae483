#include "video/imagen/PoolHilos.h"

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
    for (int h = 1; h < std::max(1, hilos); ++h)
        trabajadores_.emplace_back([this, h] { bucle(h); });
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

void PoolHilos::trabajar(int hilo) {
    for (int i = siguiente_.fetch_add(1, std::memory_order_relaxed); i < n_;
         i = siguiente_.fetch_add(1, std::memory_order_relaxed))
        fn_(ctx_, i, hilo);
}

void PoolHilos::bucle(int hilo) {
    uint64_t vista = 0;
    std::unique_lock lk(m_);
    for (;;) {
        hayTrabajo_.wait(lk, [&] { return salir_ || generacion_ != vista; });
        if (salir_) return;
        vista = generacion_;
        lk.unlock();
        trabajar(hilo);
        lk.lock();
        if (--activos_ == 0) terminado_.notify_one();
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
    {
        std::lock_guard g(m_);
        fn_ = fn;
        ctx_ = ctx;
        n_ = n;
        siguiente_.store(0, std::memory_order_relaxed);
        activos_ = int(trabajadores_.size());
        ++generacion_;
    }
    hayTrabajo_.notify_all();
    std::exception_ptr fallo;
    try {
        trabajar(0);
    } catch (...) {
        fallo = std::current_exception();
        siguiente_.store(n, std::memory_order_relaxed);
    }
    std::unique_lock lk(m_);
    terminado_.wait(lk, [&] { return activos_ == 0; });
    if (fallo) std::rethrow_exception(fallo);
}

} // namespace tarvela
