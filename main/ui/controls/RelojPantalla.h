#pragma once

// Clock thread: tic() and the wait for a request, which touch nothing but `ultimo_` and,
// under `candado_`, `pendiente_` and `pedido_`. Main thread: everything else (registering
// views, their requests, the redraw pass).

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace tarvela {

// The one redraw clock of the interface. Views that show moving state (meters, the time
// readout, waveforms, the turntable) run no timers of their own: they register here while
// shown, and ask for a frame (pedir) when what they show has changed, a view that keeps
// moving asking again for the next. At most 62 times a second, paced by the screen, the
// clock marks every registered visible view that asked for redrawing on the main thread;
// each view reads what it shows when it draws. When no view has asked, the clock does not
// tick at all, so a window where nothing moves costs nothing. When the main thread is busy,
// ticks are dropped rather than queued: at most one redraw pass waits at any time.
class RelojPantalla : public QObject {
    Q_OBJECT

public:
    static constexpr double intervaloMinimo = 1.0 / 62;

    // Blocks until the next tick of the screen and returns its time in seconds, or
    // returns nothing once stopping is requested. Runs on the clock thread.
    using FuenteTics = std::function<std::optional<double>(std::stop_token)>;
    // Ticks every 1/hz s on the steady clock, each carrying its scheduled time (so that
    // timer jitter never drops a tick of a 60 Hz screen); a tick missed by more than a
    // period is skipped, not caught up.
    static FuenteTics ticsCada(double hz);

    // The instance every view registers with. Its thread starts with the first
    // registration, ticking at the primary screen's refresh rate, and runs until the
    // application object is destroyed.
    static RelojPantalla& compartido();

    // A clock of its own (tests, benchmarks): `fuente` replaces the screen's ticks.
    explicit RelojPantalla(FuenteTics fuente = {}, QObject* padre = nullptr);
    ~RelojPantalla() override;

    // Adds a view (once); the first registration starts the clock thread.
    void registrar(QWidget* vista);
    void quitar(QWidget* vista);
    // Keeps the view registered while it is shown: registers it at each show and removes
    // it at each hide. What the meters, waveforms and turntable call once when created.
    void seguir(QWidget* vista);
    // Asks for one redraw of a registered view at the next tick; asking again before it
    // changes nothing. A view that is not registered (hidden) is not asked for: showing it
    // paints it anyway.
    void pedir(QWidget* vista);

    // One tick of the screen at t seconds: let through when at least 1/62 s after the last
    // tick let through (that time moves even when the pass is refused), and then queues a
    // redraw pass unless one is already waiting. True when it queued one.
    bool tic(double t);
    // The redraw pass: marks each registered view that asked and is visible in a shown
    // window, and forgets the requests; hidden ones are skipped but stay registered, freed
    // ones are forgotten.
    void pasada();

    // For tests and benchmarks.
    int registradas() const;
    int arranques() const { return arranques_; }
    bool pendiente();
    // Some registered view has asked for a frame that has not been marked yet.
    bool pedido();
    double ultimo() const { return ultimo_; }
    long pasadas() const { return pasadas_; }
    long marcadas() const { return marcadas_; }
    // Stops and joins the clock thread; a later registration starts it again.
    void parar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Seguida {
        QPointer<QWidget> vista;
        bool pedida = false;
    };

    void arrancar();
    // Clock thread: waits until some view has asked for a frame; false once stopping is
    // requested.
    bool esperarPedido(std::stop_token parada);
    void ponerPedido(bool v);

    FuenteTics fuente_;
    std::vector<Seguida> vistas_;
    bool pedidoLocal_ = false; // main thread: what pedido_ was last set to
    std::mutex candado_;       // the clock thread and the main thread only
    std::condition_variable_any hayPedido_;
    bool pendiente_ = false; // under candado_
    bool pedido_ = false;    // under candado_
    double ultimo_ = 0;      // clock thread only
    int arranques_ = 0;
    long pasadas_ = 0;
    long marcadas_ = 0;
    std::jthread hilo_;
};

} // namespace tarvela
