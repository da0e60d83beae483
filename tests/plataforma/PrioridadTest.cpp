#include "plataforma/Prioridad.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/FlujoSilencioso.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvela {
namespace {

int amabilidad() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

int clase() {
    return sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
}

// Runs f on a fresh thread of normal priority and returns its result.
template <typename F> auto enHiloNuevo(F f) {
    std::packaged_task<decltype(f())()> tarea(std::move(f));
    auto resultado = tarea.get_future();
    std::thread(std::move(tarea)).join();
    return resultado.get();
}

// What the test's means of getting real time saw.
struct Registro {
    std::mutex m;
    std::vector<pid_t> propios, servicios;
    std::vector<std::string> mensajes;
};

TiempoReal::Medios mediosFalsos(Registro& r, bool propio, bool servicio) {
    return {[&r, propio](pid_t tid, int prioridad) {
                EXPECT_EQ(prioridad, prioridadAudio);
                std::lock_guard g(r.m);
                r.propios.push_back(tid);
                return propio;
            },
            [&r, servicio](pid_t tid, int prioridad) {
                EXPECT_EQ(prioridad, prioridadAudio);
                std::lock_guard g(r.m);
                r.servicios.push_back(tid);
                return servicio;
            },
            [&r](const std::string& m) {
                std::lock_guard g(r.m);
                r.mensajes.push_back(m);
            }};
}

TEST(Prioridad, FondoBajaSoloAlHiloQueLaPideYLaHeredanSusHilos) {
    const int propia = amabilidad();
    const int esperada = std::min(propia + amabilidadFondo, 19);
    struct Visto {
        int primera, segunda, hija, clase;
    };
    const Visto v = enHiloNuevo([] {
        prioridadFondo();
        const int primera = amabilidad();
        // Idempotent: asking again does not lower it further.
        prioridadFondo();
        const int segunda = amabilidad();
        const int hija = enHiloNuevo([] { return amabilidad(); });
        return Visto{primera, segunda, hija, clase()};
    });
    EXPECT_EQ(v.primera, esperada);
    EXPECT_EQ(v.segunda, esperada);
    EXPECT_EQ(v.hija, esperada);
    EXPECT_EQ(v.clase, SCHED_OTHER);
    EXPECT_EQ(amabilidad(), propia);
}

// The background executor runs its jobs low on threads of its own; the shared pool and the
// sender keep their priority.
TEST(Prioridad, ElEjecutorDeFondoCorreBajoSinTocarElPoolGlobal) {
    const int propia = amabilidad();
    std::promise<std::pair<int, pid_t>> visto;
    {
        EjecutorFondo fondo;
        fondo.enviar([&] { visto.set_value({amabilidad(), gettid()}); });
    }
    const auto [enFondo, hilo] = visto.get_future().get();
    EXPECT_EQ(enFondo, std::min(propia + amabilidadFondo, 19));
    EXPECT_NE(hilo, gettid());
    EXPECT_EQ(amabilidad(), propia);
    std::promise<int> global;
    QThreadPool::globalInstance()->start([&] { global.set_value(amabilidad()); });
    EXPECT_EQ(global.get_future().get(), propia);
}

// Every path of TiempoReal::hacer: by itself, through the service, neither (said once).
TEST(Prioridad, TiempoRealPorSiMismoPorElServicioOAvisaUnaVez) {
    // Two threads ask each time: the service is asked for each, the message said once.
    struct Caso {
        bool propio, servicio, logrado, porServicio;
        size_t avisa;
    };
    const Caso casos[] = {
        {true, false, true, false, 0},
        {false, true, true, true, 0},
        {false, false, false, true, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.propio << c.servicio);
        Registro r;
        TiempoReal t(mediosFalsos(r, c.propio, c.servicio));
        std::vector<pid_t> hilos;
        for (int i = 0; i < 2; ++i) {
            const auto [tid, logrado] =
                enHiloNuevo([&t] { return std::pair(gettid(), t.hacer()); });
            EXPECT_EQ(logrado, c.logrado);
            hilos.push_back(tid);
        }
        EXPECT_EQ(r.propios, hilos);
        EXPECT_EQ(r.servicios, c.porServicio ? hilos : std::vector<pid_t>{});
        const std::vector<std::string> mensajes(c.avisa, TiempoReal::mensajeSinTiempoReal);
        EXPECT_EQ(r.mensajes, mensajes);
    }
}

// With the system's own means: SCHED_FIFO at prioridadAudio where the process may raise
// its threads (as root), else the thread stays normal and the refusal is said once. The
// service is left out, so that a desktop's RealtimeKit does not change the outcome.
TEST(Prioridad, TiempoRealDelSistemaDaFifoOAvisa) {
    Registro r;
    TiempoReal::Medios medios = mediosFalsos(r, false, false);
    medios.propio = TiempoReal::mediosSistema().propio;
    TiempoReal t(medios);
    struct Visto {
        bool logrado;
        int clase, prioridad;
    };
    const Visto v = enHiloNuevo([&t] {
        const bool logrado = t.hacer();
        sched_param p{};
        sched_getparam(0, &p);
        return Visto{logrado, clase(), p.sched_priority};
    });
    EXPECT_EQ(clase(), SCHED_OTHER);
    if (v.logrado) {
        EXPECT_EQ(v.clase, SCHED_FIFO);
        EXPECT_EQ(v.prioridad, prioridadAudio);
        EXPECT_TRUE(r.mensajes.empty());
    } else {
        EXPECT_EQ(v.clase, SCHED_OTHER);
        EXPECT_EQ(r.mensajes.size(), 1u);
    }
}

// A real-time callback hands itself to the helper thread and returns at once; the helper
// makes that very thread real-time.
TEST(Prioridad, PedirDesdeUnaLlamadaLoHaceElAyudante) {
    std::promise<pid_t> pedido;
    auto visto = pedido.get_future();
    std::atomic<int> llamadas{0};
    TiempoReal t({[&](pid_t tid, int) {
                      if (llamadas++ == 0) pedido.set_value(tid);
                      return true;
                  },
                  nullptr, nullptr});
    const pid_t quien = enHiloNuevo([&t] {
        t.pedir();
        return gettid();
    });
    EXPECT_EQ(visto.get(), quien);
}

// The silent output's thread asks before its first block, at every start.
TEST(Prioridad, FlujoSilenciosoPideTiempoRealAntesDelPrimerBloque) {
    Registro r;
    std::atomic<int> bloques{0};
    pid_t hiloPrimerBloque = 0;
    std::vector<int> bloquesAlPedir;
    TiempoReal::Medios medios = mediosFalsos(r, false, false);
    medios.propio = [&](pid_t tid, int) {
        std::lock_guard g(r.m);
        r.propios.push_back(tid);
        bloquesAlPedir.push_back(bloques.load());
        return false;
    };
    TiempoReal t(medios);
    std::promise<void> primero;
    FlujoSilencioso f(
        [&](float*, float*, int) {
            if (bloques++ == 0) {
                hiloPrimerBloque = gettid();
                primero.set_value();
            }
        },
        t);
    f.iniciar();
    primero.get_future().get();
    f.detener();
    f.iniciar();
    f.detener();
    ASSERT_EQ(r.propios.size(), 2u);
    EXPECT_EQ(r.propios[0], hiloPrimerBloque);
    EXPECT_EQ(bloquesAlPedir[0], 0);
    EXPECT_EQ(r.servicios, r.propios);
    EXPECT_EQ(r.mensajes.size(), 1u);
}

} // namespace
} // namespace tarvela
