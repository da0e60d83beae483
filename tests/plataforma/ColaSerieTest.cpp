/*
 * Runs jobs on the serial queue and the background pool and checks the traces they leave: order,
 * thread, failures, what is still pending at destruction, and scheduling priority. Jobs write by
 * reference into locals of the test, so a test first calls esperar or destroys the queue, and only
 * then reads them. That wait is what lets plain variables be shared without a lock.
 */
#include "plataforma/ColaSerie.h"
#include "audio/Fallo.h"
#include "plataforma/Ejecutor.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(ColaSerie, EjecutaEnOrdenEnUnSoloHiloYEsperarVeTodoLoAnterior) {
    ColaSerie cola("dj.prueba");
    std::vector<int> orden;
    std::thread::id hilo;
    for (int i = 0; i < 100; ++i)
        cola.enviar([&, i] {
            // Written without a lock by job 0 and read by the later ones, which works only because
            // they share one thread.
            if (i == 0) hilo = std::this_thread::get_id();
            EXPECT_EQ(std::this_thread::get_id(), hilo);
            // Every tenth job is slow, so with a second worker a later job could overtake it and
            // spoil the order.
            if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            orden.push_back(i);
        });
    size_t visto = 0;
    // The size is read inside the job, so it is 100 only if everything sent earlier has already
    // run.
    cola.esperar([&] { visto = orden.size(); });
    EXPECT_EQ(visto, 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(orden[i], i);
    EXPECT_NE(hilo, std::this_thread::get_id());
}

TEST(ColaSerie, EsperarDevuelveElFalloYUnFalloEnviadoNoDetieneLaCola) {
    ColaSerie cola("dj.prueba");
    // Nobody waits for this failure: the esperar below must throw its own "visto", not this one.
    cola.enviar([] { throw Fallo("perdido"); });
    try {
        cola.esperar([] { throw Fallo("visto"); });
        FAIL();
    } catch (const Fallo& e) {
        EXPECT_EQ(e.mensaje(), "visto");
    }
    bool corrio = false;
    cola.esperar([&] { corrio = true; });
    EXPECT_TRUE(corrio);
}

// Whatever a background job lets escape (a failure, no memory, anything thrown) ends that job
// alone: the queue and the pool go on, and standard error says where and what failed.
TEST(ColaSerie, UnTrabajoQueSeRompeAcabaSoloYLoDice) {
    // Capture spans the inner block, so the messages must be written by the time both destructors
    // return.
    testing::internal::CaptureStderr();
    {
        ColaSerie cola("dj.prueba");
        cola.enviar([] { throw std::bad_alloc(); });
        // An int carries no message and is no std::exception, hence the "desconocido" text.
        cola.enviar([] { throw 7; });
        bool corrio = false;
        cola.esperar([&] { corrio = true; });
        EXPECT_TRUE(corrio);
        EjecutorFondo fondo;
        fondo.enviar([] { throw Fallo("No se pudo leer el audio"); });
    }
    const std::string dicho = testing::internal::GetCapturedStderr();
    for (const char* linea : {"Tarvela DJ: falló un trabajo de dj.prueba: no hubo memoria\n",
                              "Tarvela DJ: falló un trabajo de dj.prueba: un error desconocido\n",
                              "Tarvela DJ: falló un trabajo de fondo: No se pudo leer el audio\n"})
        EXPECT_NE(dicho.find(linea), std::string::npos) << linea;
}

TEST(ColaSerie, AlDestruirseEjecutaLoPendiente) {
    std::atomic<int> hechos{0};
    {
        ColaSerie cola("dj.prueba");
        for (int i = 0; i < 20; ++i)
            cola.enviar([&] {
                // Twenty jobs of at least 100 µs need 2 ms or more, so the destructor normally
                // finds work still queued.
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                ++hechos;
            });
    }
    EXPECT_EQ(hechos.load(), 20);
}

TEST(ColaSerie, PrioridadBajaSoloEnSuHilo) {
    // On Linux the nice value belongs to the thread, so asking with gettid() inside a job reads
    // the worker's own.
    const auto amabilidad = [] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); };
    const int propia = amabilidad();
    int baja = 0, normal = 0;
    ColaSerie("dj.prueba.baja", ColaSerie::Prioridad::baja).esperar([&] { baja = amabilidad(); });
    ColaSerie("dj.prueba").esperar([&] { normal = amabilidad(); });
    // Nice stops at 19: from 0 the worker gets 10, from 12 it gets 19 and not 22.
    EXPECT_EQ(baja, std::min(propia + 10, 19));
    EXPECT_EQ(normal, propia);
    EXPECT_EQ(amabilidad(), propia);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
