#pragma once

// Any thread: enviar(). Where a job runs depends on the executor.

#include "plataforma/ColaSerie.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QThreadPool;

namespace tarvela {

// Where the models send work: the main thread's event loop, or background threads. Tests
// inject queues they run by hand, in any order.
class Ejecutor {
public:
    virtual ~Ejecutor() = default;
    // Queues a job and returns at once. On the background executors an exception escaping a
    // job ends that job only (ejecutarProtegido).
    virtual void enviar(std::function<void()> trabajo) = 0;
};

// The main thread's event loop, through the application object: jobs run in the order
// they were sent, after the current event.
class EjecutorPrincipal final : public Ejecutor {
public:
    void enviar(std::function<void()> trabajo) override;
};

// The global thread pool (QThreadPool::globalInstance()).
class EjecutorGlobal final : public Ejecutor {
public:
    void enviar(std::function<void()> trabajo) override;
};

// Background work that competes with the audio and the interface (deck loads: decoding and
// analysis): a thread pool of its own whose threads run at background priority
// (prioridadFondo), so that the shared global pool is never lowered. Jobs run at once, side
// by side, up to one per core; the destructor waits for the running ones.
class EjecutorFondo final : public Ejecutor {
public:
    EjecutorFondo();
    ~EjecutorFondo() override;
    void enviar(std::function<void()> trabajo) override;

private:
    std::unique_ptr<QThreadPool> pool_;
};

// Jobs one after another on a serial queue of its own. Destroying it runs the jobs already
// sent, then ends the worker.
class EjecutorSerie final : public Ejecutor {
public:
    EjecutorSerie(std::string etiqueta, ColaSerie::Prioridad prioridad)
        : cola_(std::move(etiqueta), prioridad) {}
    void enviar(std::function<void()> trabajo) override { cola_.enviar(std::move(trabajo)); }

private:
    ColaSerie cola_;
};

// Sends fn(objeto) to the executor; the job does nothing if the object is gone by then.
template <class T, class F> void enviarA(Ejecutor& ejecutor, QPointer<T> objeto, F fn) {
    ejecutor.enviar([objeto = std::move(objeto), fn = std::move(fn)]() mutable {
        if (objeto) fn(*objeto);
    });
}

} // namespace tarvela
