#include "ui/controls/RelojPantalla.h"

#include "plataforma/EntregaQt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tarvela {

namespace {

using RelojMonotono = std::chrono::steady_clock;

// Ticks whose spacing is off by less than this still count as 1/62 s apart: the difference
// of two times in seconds carries rounding of its own.
constexpr double tolerancia = 1e-9;

double frecuenciaPantalla() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double hz = s ? s->refreshRate() : 0;
    return std::isfinite(hz) && hz >= 20 && hz <= 1000 ? hz : 60;
}

} // namespace

RelojPantalla::FuenteTics RelojPantalla::ticsCada(double hz) {
    struct Estado {
        std::mutex m;
        std::condition_variable_any cv;
        std::optional<RelojMonotono::time_point> siguiente;
    };
    const auto periodo = std::chrono::duration_cast<RelojMonotono::duration>(
        std::chrono::duration<double>(1.0 / hz));
    auto e = std::make_shared<Estado>();
    return [e, periodo](std::stop_token parada) -> std::optional<double> {
        const auto ahora = RelojMonotono::now();
        if (!e->siguiente) {
            e->siguiente = ahora + periodo;
        } else {
            *e->siguiente += periodo;
            // Late by a period or more: go on from the next tick still ahead.
            if (*e->siguiente < ahora)
                *e->siguiente += ((ahora - *e->siguiente) / periodo + 1) * periodo;
        }
        std::unique_lock bloqueo(e->m);
        e->cv.wait_until(bloqueo, parada, *e->siguiente, [] { return false; });
        if (parada.stop_requested()) return std::nullopt;
        return std::chrono::duration<double>(e->siguiente->time_since_epoch()).count();
    };
}

RelojPantalla& RelojPantalla::compartido() {
    static RelojPantalla reloj;
    static const bool detenerAlSalir = [] {
        // The thread must not post to an application that is going away.
        qAddPostRoutine([] { compartido().parar(); });
        return true;
    }();
    (void)detenerAlSalir;
    return reloj;
}

RelojPantalla::RelojPantalla(FuenteTics fuente, QObject* padre)
    : QObject(padre), fuente_(std::move(fuente)) {}

RelojPantalla::~RelojPantalla() {
    parar();
}

void RelojPantalla::parar() {
    if (!hilo_.joinable()) return;
    hilo_.request_stop();
    hilo_.join();
    hilo_ = std::jthread();
}

void RelojPantalla::arrancar() {
    FuenteTics fuente = fuente_ ? fuente_ : ticsCada(frecuenciaPantalla());
    try {
        hilo_ = std::jthread([this, fuente = std::move(fuente)](std::stop_token parada) {
            // Asleep while no view has asked for a frame; then every tick of the screen lets
            // a pass through until the views stop asking.
            while (esperarPedido(parada)) {
                const auto t = fuente(parada);
                if (!t) return;
                if (pedido()) tic(*t);
            }
        });
        ++arranques_;
    } catch (const std::system_error&) {
        // No thread to be had: the views are not redrawn by the clock; the next
        // registration tries again.
    }
}

void RelojPantalla::registrar(QWidget* vista) {
    if (!vista) return;
    std::erase_if(vistas_, [](const Seguida& s) { return s.vista.isNull(); });
    if (std::none_of(vistas_.begin(), vistas_.end(),
                     [&](const Seguida& s) { return s.vista == vista; }))
        vistas_.push_back({vista, false});
    if (!hilo_.joinable()) arrancar();
}

void RelojPantalla::quitar(QWidget* vista) {
    std::erase_if(vistas_, [&](const Seguida& s) { return s.vista.isNull() || s.vista == vista; });
}

void RelojPantalla::pedir(QWidget* vista) {
    const auto s = std::find_if(vistas_.begin(), vistas_.end(),
                                [&](const Seguida& s) { return s.vista == vista; });
    if (!vista || s == vistas_.end() || s->pedida) return;
    s->pedida = true;
    ponerPedido(true);
}

void RelojPantalla::ponerPedido(bool v) {
    // Main thread only: the lock is taken when the request changes, not at every ask.
    if (v == pedidoLocal_) return;
    pedidoLocal_ = v;
    {
        std::lock_guard bloqueo(candado_);
        pedido_ = v;
    }
    if (v) hayPedido_.notify_one();
}

bool RelojPantalla::esperarPedido(std::stop_token parada) {
    std::unique_lock bloqueo(candado_);
    return hayPedido_.wait(bloqueo, parada, [this] { return pedido_; });
}

void RelojPantalla::seguir(QWidget* vista) {
    vista->installEventFilter(this);
    if (vista->isVisible()) registrar(vista);
}

bool RelojPantalla::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Show)
        registrar(static_cast<QWidget*>(objeto));
    else if (evento->type() == QEvent::Hide)
        quitar(static_cast<QWidget*>(objeto));
    return false;
}

bool RelojPantalla::tic(double t) {
    if (t - ultimo_ < intervaloMinimo - tolerancia) return false;
    // Moved before the pending check: a refused tick still sets the reference time.
    ultimo_ = t;
    bool yaPendiente = false;
    {
        std::lock_guard bloqueo(candado_);
        yaPendiente = std::exchange(pendiente_, true);
    }
    if (yaPendiente) return false;
    llamadaEnCola(this, [this] { pasada(); });
    return true;
}

void RelojPantalla::pasada() {
    // First of all, so that a tick arriving while the views are marked queues the next pass.
    {
        std::lock_guard bloqueo(candado_);
        pendiente_ = false;
    }
    ++pasadas_;
    bool libres = false;
    for (Seguida& s : vistas_) {
        if (!s.vista) {
            libres = true;
        } else if (std::exchange(s.pedida, false) && s.vista->isVisible()) {
            s.vista->update();
            ++marcadas_;
        }
    }
    if (libres) std::erase_if(vistas_, [](const Seguida& s) { return s.vista.isNull(); });
    // Views that keep moving ask again when they draw.
    ponerPedido(false);
}

int RelojPantalla::registradas() const {
    return int(std::count_if(vistas_.begin(), vistas_.end(),
                             [](const Seguida& s) { return !s.vista.isNull(); }));
}

bool RelojPantalla::pendiente() {
    std::lock_guard bloqueo(candado_);
    return pendiente_;
}

bool RelojPantalla::pedido() {
    std::lock_guard bloqueo(candado_);
    return pedido_;
}

} // namespace tarvela
