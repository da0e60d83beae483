#include "plataforma/Ejecutor.h"

#include "plataforma/EntregaQt.h"
#include "plataforma/Prioridad.h"
#include "plataforma/trabajoProtegido.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace tarvela {

void EjecutorPrincipal::enviar(std::function<void()> trabajo) {
    // The application object outlives every job sender, so a job is never posted to an
    // object being destroyed.
    llamadaEnCola(QCoreApplication::instance(), std::move(trabajo));
}

void EjecutorGlobal::enviar(std::function<void()> trabajo) {
    QThreadPool* cola = QThreadPool::globalInstance();
    std::function<void()> envio = [cola, trabajo = std::move(trabajo)] {
        recibidoPorQt(cola);
        ejecutarProtegido("la cola global", trabajo);
    };
    entregadoPorQt(cola);
    cola->start(std::move(envio));
}

EjecutorFondo::EjecutorFondo() : pool_(std::make_unique<QThreadPool>()) {}

EjecutorFondo::~EjecutorFondo() {
    pool_->waitForDone();
}

void EjecutorFondo::enviar(std::function<void()> trabajo) {
    QThreadPool* cola = pool_.get();
    std::function<void()> envio = [cola, trabajo = std::move(trabajo)] {
        recibidoPorQt(cola);
        // Idempotent: a thread of this pool stays low from its first job on.
        prioridadFondo();
        ejecutarProtegido("fondo", trabajo);
    };
    entregadoPorQt(cola);
    cola->start(std::move(envio));
}

} // namespace tarvela
