#pragma once

// Any thread.

#include "plataforma/EntregaQt.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace tarvela {

// Runs fn(objeto) on the main thread's event loop, unless the object is gone by then.
// The application object is the context: it outlives every background job, so that a job
// never posts to an object being destroyed.
template <class T, class F> void enHiloPrincipal(QPointer<T> objeto, F fn) {
    llamadaEnCola(QCoreApplication::instance(),
                  [objeto = std::move(objeto), fn = std::move(fn)]() mutable {
                      if (objeto) fn(*objeto);
                  });
}

} // namespace tarvela
