#include "plataforma/ColaSerie.h"

#include "plataforma/Prioridad.h"
#include "plataforma/trabajoProtegido.h"

#include <pthread.h>

#include <exception>

namespace tarvela {

ColaSerie::ColaSerie(std::string etiqueta, Prioridad prioridad) : etiqueta_(std::move(etiqueta)) {
    hilo_ = std::thread([this, prioridad] { bucle(prioridad); });
    // Thread names are limited to 15 characters.
    pthread_setname_np(hilo_.native_handle(), etiqueta_.substr(0, 15).c_str());
}

ColaSerie::~ColaSerie() {
    {
        std::lock_guard g(m_);
        fin_ = true;
    }
    cv_.notify_one();
    hilo_.join();
}

void ColaSerie::enviar(std::function<void()> trabajo) {
    {
        std::lock_guard g(m_);
        trabajos_.push_back(std::move(trabajo));
    }
    cv_.notify_one();
}

void ColaSerie::esperar(const std::function<void()>& trabajo) {
    // A mutex and a condition variable rather than a promise: the standard library's future
    // waits on a bare futex, which ThreadSanitizer cannot see, so it took the waiter's return
    // for a race with the job's last writes.
    struct Espera {
        std::mutex m;
        std::condition_variable cv;
        bool hecho = false;
        std::exception_ptr error;
    } espera;
    enviar([&] {
        std::exception_ptr error;
        try {
            trabajo();
        } catch (...) {
            error = std::current_exception();
        }
        // Notified under the lock: the waiter cannot see `hecho`, return and destroy `espera`
        // before this job is done with it.
        std::lock_guard g(espera.m);
        espera.error = std::move(error);
        espera.hecho = true;
        espera.cv.notify_one();
    });
    std::unique_lock g(espera.m);
    espera.cv.wait(g, [&] { return espera.hecho; });
    if (espera.error) std::rethrow_exception(espera.error);
}

void ColaSerie::bucle(Prioridad prioridad) {
    if (prioridad == Prioridad::baja) prioridadFondo();
    for (;;) {
        std::function<void()> t;
        {
            std::unique_lock g(m_);
            cv_.wait(g, [this] { return fin_ || !trabajos_.empty(); });
            if (trabajos_.empty()) return;
            t = std::move(trabajos_.front());
            trabajos_.pop_front();
        }
        ejecutarProtegido(etiqueta_, t);
    }
}

} // namespace tarvela
