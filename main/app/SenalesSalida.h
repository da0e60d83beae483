#pragma once

// Main thread: construction, destruction and the callback. The signal handler itself only
// writes one byte into a pipe.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace tarvela {

// SIGINT, SIGTERM and SIGHUP end the program through its event loop, so that the ordinary
// shutdown runs (a recording closed, the library saved). The handler writes the signal's
// number into a pipe; a socket notifier on the main thread reads it and calls `alRecibir`.
// One instance at a time; the signals get their default handling back when it goes.
class SenalesSalida : public QObject {
    Q_OBJECT

public:
    explicit SenalesSalida(std::function<void(int senal)> alRecibir, QObject* padre = nullptr);
    ~SenalesSalida() override;

private:
    void leer();

    std::function<void(int)> alRecibir_;
    int tubo_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> lector_;
};

} // namespace tarvela
