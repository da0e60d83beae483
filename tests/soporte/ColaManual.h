#pragma once

// Any thread: enviar(). The test's thread: everything else.

#include "plataforma/Ejecutor.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace tarvela::pruebas {

// An executor that only queues: the test runs the jobs when it wants, in any order, on its
// own thread.
class ColaManual final : public Ejecutor {
public:
    void enviar(std::function<void()> trabajo) override;

    size_t pendientes() const;
    // Runs the job at that position of the queue (0 = the oldest); false when there is none.
    bool ejecutar(size_t posicion = 0);
    bool ejecutarUltimo();
    // Runs the oldest job until none is left, also the ones those jobs send; returns how
    // many ran.
    int ejecutarTodo();
    // Forgets every waiting job.
    void descartar();

private:
    mutable std::mutex m_;
    std::deque<std::function<void()>> trabajos_;
};

} // namespace tarvela::pruebas
