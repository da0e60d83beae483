#include "plataforma/Prioridad.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/FlujoSilencioso.h"
#include "soporte/AudioPrueba.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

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

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// A real-time thread of ours that never waits is stopped by its bound of CPU time: it goes
// on at normal priority, the process lives, and it is said once.
TEST(Prioridad, UnHiloDeTiempoRealQueNoEsperaVuelveAPrioridadNormal) {
    Registro r;
    TiempoReal::Medios medios = mediosFalsos(r, false, false);
    medios.propio = TiempoReal::mediosSistema().propio;
    TiempoReal t(medios);
    struct Visto {
        bool antes, despues;
    };
    const Visto v = enHiloNuevo([&t] {
        const bool antes = t.hacer();
        // Spins without ever waiting, for at most ten times the bound.
        const auto limite = std::chrono::steady_clock::now() +
                            std::chrono::microseconds(10 * rafagaTiempoReal);
        while (esTiempoReal() && std::chrono::steady_clock::now() < limite) {
        }
        return Visto{antes, esTiempoReal()};
    });
    if (!v.antes) GTEST_SKIP() << "el proceso no puede usar tiempo real aquí";
    EXPECT_FALSE(v.despues);
    EXPECT_TRUE(pruebas::girarHasta([&] {
        std::lock_guard g(r.m);
        return !r.mensajes.empty();
    }));
    std::lock_guard g(r.m);
    EXPECT_EQ(r.mensajes, std::vector<std::string>{TiempoReal::mensajeRafaga});
    rlimit l{};
    ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &l), 0);
    const rlim_t esperado = l.rlim_max != RLIM_INFINITY && l.rlim_max <= rlim_t(rafagaTiempoReal)
                                ? l.rlim_max / 2
                                : rlim_t(rafagaTiempoReal);
    EXPECT_EQ(l.rlim_cur, esperado) << "the bound is set again after the signal";
}

// The limits: the soft one always below the hard one, so that the signal comes first.
TEST(Prioridad, LaCotaBlandaQuedaBajoLaDura) {
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &antes), 0);
    ASSERT_TRUE(acotarRafagas());
    rlimit l{};
    getrlimit(RLIMIT_RTTIME, &l);
    EXPECT_LT(l.rlim_cur, l.rlim_max);
    EXPECT_LE(l.rlim_cur, rlim_t(rafagaTiempoReal));
    EXPECT_EQ(l.rlim_max, antes.rlim_max);
    if (l.rlim_max == RLIM_INFINITY || l.rlim_max >= 150000) {
        ASSERT_TRUE(acotarRafagas(150000));
        getrlimit(RLIMIT_RTTIME, &l);
        EXPECT_EQ(l.rlim_max, rlim_t(150000));
        EXPECT_EQ(l.rlim_cur, rlim_t(75000));
    }
    // Where the process may (as root), the hard limit goes back for the tests after this one.
    (void)setrlimit(RLIMIT_RTTIME, &antes);
}

// A runaway stream's message names its device, and a name too long for the line is cut
// whole characters at a time.
TEST(Prioridad, RebajarDiceElDispositivoUnaVezPorLlamada) {
    Registro r;
    TiempoReal t(mediosFalsos(r, false, false));
    std::string largo(158, 'a');
    largo += "ñ"; // two bytes, the second past the room
    enHiloNuevo([&] {
        t.rebajar("ALSA: default");
        t.rebajar(largo.c_str());
        return 0;
    });
    EXPECT_TRUE(pruebas::girarHasta([&] {
        std::lock_guard g(r.m);
        return r.mensajes.size() == 2;
    }));
    std::lock_guard g(r.m);
    EXPECT_EQ(r.mensajes[0], TiempoReal::mensajeDesbocado("ALSA: default"));
    EXPECT_EQ(r.mensajes[1], TiempoReal::mensajeDesbocado(std::string(158, 'a')));
}

} // namespace
} // namespace tarvela
