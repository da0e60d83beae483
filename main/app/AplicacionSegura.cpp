#include "app/AplicacionSegura.h"

#include "audio/Fallo.h"
#include "decks/Motor.h"

#include <QThread>

#include <cstdio>

namespace tarvela {

AplicacionSegura::AplicacionSegura(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacionSegura::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        decirExcepcion(std::current_exception());
        return false;
    }
}

QString mensajeExcepcion(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const Fallo& f) {
        return QString::fromStdString(f.mensaje());
    } catch (const std::exception& x) {
        return QStringLiteral("Error inesperado: ") + QString::fromLocal8Bit(x.what());
    } catch (...) {
        return QStringLiteral("Error inesperado.");
    }
}

void decirExcepcion(std::exception_ptr e) {
    const QString mensaje = mensajeExcepcion(e);
    std::fprintf(stderr, "Tarvela DJ: %s\n", mensaje.toLocal8Bit().constData());
    const auto decir = [mensaje] {
        if (Motor* m = Motor::actual()) m->ponerAviso(mensaje);
    };
    // Qt also delivers events on other threads (a queue's worker, a decoder's): the engine is
    // the main thread's, and its warning is set there, on the next turn of its loop.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        decir();
    else
        QMetaObject::invokeMethod(app, decir, Qt::QueuedConnection);
}

} // namespace tarvela
