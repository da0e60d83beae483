/*
 * Queues jobs under a mutex and runs or destroys them outside it, so a job can safely call back
 * into the queue.
 */
#include "soporte/ColaManual.h"

#include <utility>

namespace tarvela::pruebas {

void ColaManual::enviar(std::function<void()> trabajo) {
    std::lock_guard g(m_);
    trabajos_.push_back(std::move(trabajo));
}

size_t ColaManual::pendientes() const {
    std::lock_guard g(m_);
    return trabajos_.size();
}

bool ColaManual::ejecutar(size_t posicion) {
    std::function<void()> t;
    {
        std::lock_guard g(m_);
        if (posicion >= trabajos_.size()) return false;
        const auto it = trabajos_.begin() + static_cast<std::ptrdiff_t>(posicion);
        t = std::move(*it);
        trabajos_.erase(it);
    }
    // The lock is released by now: a job that calls enviar() would otherwise deadlock.
    t();
    return true;
}

bool ColaManual::ejecutarUltimo() {
    const size_t n = pendientes();
    return n > 0 && ejecutar(n - 1);
}

int ColaManual::ejecutarTodo() {
    int n = 0;
    while (ejecutar(0))
        ++n;
    return n;
}

void ColaManual::descartar() {
    // Declared outside the lock's scope, so the discarded jobs and their captures are destroyed
    // after unlocking.
    std::deque<std::function<void()>> fuera;
    {
        std::lock_guard g(m_);
        fuera.swap(trabajos_);
    }
}

} // namespace tarvela::pruebas
