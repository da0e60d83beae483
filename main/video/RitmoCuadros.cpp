/*
 * Calls a function on a steady-clock grid from a thread of its own. Each round sleeps on the
 * notice's condition variable until a slot, a request or a stop, makes the call with the lock
 * released, then moves the grid on.
 */
#include "video/RitmoCuadros.h"

#include <pthread.h>

namespace tarvela {

void AvisoCuadro::pedir() {
    {
        std::lock_guard g(m_);
        pedido_ = true;
    }
    cv_.notify_all();
}

RitmoCuadros::RitmoCuadros(std::string nombre, Reloj::duration periodo,
                           std::function<void()> funcion, std::shared_ptr<AvisoCuadro> aviso)
    : periodo_(periodo), funcion_(std::move(funcion)),
      aviso_(aviso ? std::move(aviso) : std::make_shared<AvisoCuadro>()),
      hilo_([this](std::stop_token parar) { bucle(std::move(parar)); }) {
    // Linux refuses thread names over 15 characters.
    pthread_setname_np(hilo_.native_handle(), nombre.substr(0, 15).c_str());
}

RitmoCuadros::~RitmoCuadros() {
    // The jthread member then joins as it is destroyed, waiting out a running call.
    hilo_.request_stop();
}

void RitmoCuadros::bucle(std::stop_token parar) {
    auto siguiente = Reloj::now();
    for (;;) {
        bool adelantada = false;
        {
            AvisoCuadro& a = *aviso_;
            std::unique_lock l(a.m_);
            adelantada = a.cv_.wait_until(l, parar, siguiente, [&] { return a.pedido_; });
            if (parar.stop_requested()) return;
            // Cleared before the call, so a request made during it triggers another.
            a.pedido_ = false;
        }
        // Off the grid: the grid starts again from this call.
        if (adelantada) siguiente = Reloj::now();
        ranuras_.fetch_add(1, std::memory_order_relaxed);
        funcion_();
        siguiente += periodo_;
        const auto ahora = Reloj::now();
        // With period 10, next slot 20 and now 45: 25 / 10 + 1 = 3 slots lost, next at 50.
        if (siguiente <= ahora) {
            // The slots that went by during the call are not made up for.
            const long perdidas = long((ahora - siguiente) / periodo_) + 1;
            ranuras_.fetch_add(perdidas, std::memory_order_relaxed);
            saltadas_.fetch_add(perdidas, std::memory_order_relaxed);
            siguiente += perdidas * periodo_;
        }
    }
}

} // namespace tarvela
