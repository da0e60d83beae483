#pragma once

// Main thread, but decirExcepcion: any thread.

#include <QApplication>
#include <QString>

#include <exception>

namespace tarvela {

// The program's application object. An exception that leaves one of our event handlers
// (a mouse move, a timer, a queued call) would otherwise cross Qt's event loop, which cannot
// carry it, and end the process — a recording running at the time with it. It stops here
// instead: it is said and the event counts as not handled. Every handler that knows what
// its failure means catches it itself; this is the net under them.
class AplicacionSegura : public QApplication {
public:
    AplicacionSegura(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// What an exception that reached the event loop says to the user: a Fallo's own Spanish
// message, else a general one with the exception's text.
QString mensajeExcepcion(std::exception_ptr e);
// Says it on standard error and as the engine's warning, where an engine exists; from any
// thread (the warning is set on the main thread).
void decirExcepcion(std::exception_ptr e);

} // namespace tarvela
