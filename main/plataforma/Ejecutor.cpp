#include "plataforma/Ejecutor.h"

#include "plataforma/Prioridad.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace tarvela {

void EjecutorPrincipal::enviar(std::function<void()> trabajo) {
    // The application object outlives every job sender, so a job is never posted to an
    // object being destroyed.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(trabajo),
                              Qt::QueuedConnection);
}

void EjecutorGlobal::enviar(std::function<void()> trabajo) {
    QThreadPool::globalInstance()->start(std::move(trabajo));
}

EjecutorFondo::EjecutorFondo() : pool_(std::make_unique<QThreadPool>()) {}

EjecutorFondo::~EjecutorFondo() {
    pool_->waitForDone();
}

void EjecutorFondo::enviar(std::function<void()> trabajo) {
    pool_->start([trabajo = std::move(trabajo)] {
        // Idempotent: a thread of this pool stays low from its first job on.
        prioridadFondo();
        trabajo();
    });
}

} // namespace tarvela
