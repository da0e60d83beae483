#include "plataforma/Ejecutor.h"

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

} // namespace tarvela
