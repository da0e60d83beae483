#include "plataforma/ColaSerie.h"

#include "plataforma/Prioridad.h"

#include <pthread.h>

#include <exception>
#include <future>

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
    std::promise<void> hecho;
    enviar([&] {
        try {
            trabajo();
            hecho.set_value();
        } catch (...) {
            hecho.set_exception(std::current_exception());
        }
    });
    hecho.get_future().get();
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
        try {
            t();
        } catch (...) {
        }
    }
}

} // namespace tarvela
