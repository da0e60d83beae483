#include "plataforma/Temporizador.h"

#include <QCoreApplication>
#include <QTimer>

namespace tarvela {

void TemporizadorPrincipal::programar(std::chrono::milliseconds espera,
                                      std::function<void()> trabajo) {
    // The application object outlives every model, so the timer never fires into an object
    // being destroyed.
    QTimer::singleShot(espera, Qt::PreciseTimer, QCoreApplication::instance(), std::move(trabajo));
}

} // namespace tarvela
