/*
 * Tests the small parts of the audio code one by one: the ring buffer, the filter, the value
 * smoother, decibel conversion and the lock, with short inputs whose results can be worked out.
 * Real threads pass frames through the ring and contend for the lock. The last part checks the
 * counters of allocations and blocking calls by making each kind of call first without and then
 * with the thread mark. Tests that rely on those counters prove something only while that check
 * holds.
 */
#include "audio/AnilloAudio.h"
#include "audio/Biquad.h"
#include "audio/Candado.h"
#include "audio/Suave.h"
#include "audio/unidades.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

std::vector<float> rampa(int desde, int n) {
    std::vector<float> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = static_cast<float>(desde + i);
    return v;
}

TEST(AnilloAudio, SobrescribeLoMasAntiguoYCompletaConCeros) {
    AnilloAudio a(4);
    const auto l = rampa(0, 10), r = rampa(100, 10);
    // Ten frames into a ring of four leave the newest four: 6 to 9 on the left, 106 to 109 on the
    // right.
    a.escribir(l.data(), r.data(), 10);
    EXPECT_EQ(a.disponibles(), 4);
    float sl[6], sr[6];
    EXPECT_EQ(a.leer(sl, sr, 4), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sl[i], 6 + i);
        EXPECT_EQ(sr[i], 106 + i);
    }
    a.escribir(l.data(), r.data(), 3);
    // The -1 shows that missing frames are really written as zeros: asked for 6 with 3 waiting,
    // leer returns 3 and fills the rest.
    for (float& x : sl)
        x = -1;
    EXPECT_EQ(a.leer(sl, sr, 6), 3);
    const float esperado[6] = {0, 1, 2, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sl[i], esperado[i]) << i;
        EXPECT_EQ(sr[i], i < 3 ? 100 + i : 0) << i;
    }
    EXPECT_EQ(a.disponibles(), 0);
}

TEST(AnilloAudio, DescartarVaciarYTotalEscrito) {
    AnilloAudio a(8);
    const auto v = rampa(0, 5);
    a.escribir(v.data(), v.data(), 5);
    a.descartar(2);
    EXPECT_EQ(a.disponibles(), 3);
    // Only 3 frames are left, so discarding 100 stops at empty.
    a.descartar(100);
    EXPECT_EQ(a.disponibles(), 0);
    a.escribir(v.data(), v.data(), 5);
    EXPECT_EQ(a.disponibles(), 5); // leido never went past escrito
    a.vaciar();
    EXPECT_EQ(a.disponibles(), 0);
    a.escribir(v.data(), v.data(), 5);
    a.escribir(v.data(), v.data(), 5); // overwrites
    // The total counts all four writes, 4 x 5 = 20, whether their frames were discarded, cleared
    // or overwritten.
    EXPECT_EQ(a.totalEscrito(), 20);
    EXPECT_EQ(a.disponibles(), 8);
}

// A writer and a reader at full speed: every frame the reader gets is whole and in order.
TEST(AnilloAudio, EscritorYLectorSimultaneos) {
    AnilloAudio a(256);
    constexpr int total = 200000;
    std::thread escritor([&] {
        std::vector<float> b(64);
        for (int base = 0; base < total; base += 64) {
            for (int i = 0; i < 64; ++i)
                b[i] = static_cast<float>(base + i);
            // A full ring overwrites, so the writer waits until a whole block of 64 fits. Without
            // this, frames would be lost and the reader would see gaps. The 200000 frames are
            // exactly 3125 blocks, and a float holds whole numbers of that size exactly.
            while (a.disponibles() > 256 - 64)
                std::this_thread::yield();
            a.escribir(b.data(), b.data(), 64);
        }
    });
    float l[50], r[50];
    float ultimo = -1;
    int recibidos = 0;
    while (recibidos < total) {
        const int64_t k = a.leer(l, r, 50);
        // A read may bring fewer than 50 frames, or none; only the first k are real, the rest is
        // filler.
        for (int i = 0; i < k; ++i) {
            ASSERT_EQ(l[i], r[i]);
            ASSERT_EQ(l[i], ultimo + 1);
            ultimo = l[i];
        }
        recibidos += static_cast<int>(k);
    }
    escritor.join();
}

TEST(Biquad, LimitaLaFrecuenciaDeDiseno) {
    struct Caso {
        double pedida, disenada;
    };
    // The design frequency is held between 10 Hz and 0.45 x 44100 = 19845 Hz, so asking for 30000
    // gives the same coefficients as 19845.
    for (const Caso c : {Caso{5, 10}, Caso{30000, 19845}, Caso{1000, 1000}}) {
        for (const auto tipo : {Biquad::Tipo::pasoBajo, Biquad::Tipo::pasoAlto}) {
            Biquad a, b;
            a.configurar(tipo, c.pedida, 0.707, 44100);
            b.configurar(tipo, c.disenada, 0.707, 44100);
            EXPECT_EQ(a.b0, b.b0);
            EXPECT_EQ(a.b1, b.b1);
            EXPECT_EQ(a.a1, b.a1);
            EXPECT_EQ(a.a2, b.a2);
        }
    }
    // The design itself: a 1 kHz low-pass at Q 0.707 (coefficients of the cookbook formulas).
    Biquad f;
    f.configurar(Biquad::Tipo::pasoBajo, 1000, 0.707, 44100);
    EXPECT_NEAR(f.b0, 0.00460394, 1e-7);
    EXPECT_NEAR(f.a1, -1.7990716, 1e-6);
    EXPECT_NEAR(f.a2, 0.8174874, 1e-6);
}

TEST(Biquad, PasaSinCambioLimpiaYRespondeALaFrecuencia) {
    Biquad neutro;
    for (float x : {0.5f, -1.0f, 0.25f}) {
        EXPECT_EQ(neutro.l(x), x);
        EXPECT_EQ(neutro.r(x), x);
    }
    Biquad f;
    f.configurar(Biquad::Tipo::pasoAlto, 200, 0.707, 44100);
    for (int i = 0; i < 100; ++i)
        f.l(1.0f), f.r(-1.0f);
    f.limpiar();
    // With cleared state the first output is just b0 x input; anything left from the hundred
    // samples before would add to it.
    EXPECT_EQ(f.l(0.3f), f.b0 * 0.3f);
    EXPECT_EQ(f.r(0.3f), f.b0 * 0.3f);

    // Steady-state gain of a low-pass at 100 Hz: about 1 at 20 Hz, far below at 5 kHz.
    const auto ganancia = [](double hz) {
        Biquad g;
        g.configurar(Biquad::Tipo::pasoBajo, 100, 0.707, 44100);
        float pico = 0;
        for (int i = 0; i < 44100; ++i) {
            const float y = g.l(static_cast<float>(std::sin(2 * M_PI * hz * i / 44100)));
            // The first half second is left out so that the filter's start-up does not count as
            // the peak.
            if (i > 22050) pico = std::max(pico, std::fabs(y));
        }
        return pico;
    };
    EXPECT_NEAR(ganancia(20), 1.0, 0.01);
    EXPECT_LT(ganancia(5000), 0.001);

    Biquad d;
    // Each state value is judged alone and by magnitude: 1e-21 and -1e-25 become 0, while 1e-19 is
    // large enough to stay.
    d.z1l = 1e-21f;
    d.z2l = -1e-25f;
    d.z1r = 1e-19f;
    d.z2r = 0.5f;
    d.antiDenormal();
    EXPECT_EQ(d.z1l, 0.0f);
    EXPECT_EQ(d.z2l, 0.0f);
    EXPECT_EQ(d.z1r, 1e-19f);
    EXPECT_EQ(d.z2r, 0.5f);
}

TEST(Suave, PasoYQuietud) {
    Suave s(1.0f);
    EXPECT_NEAR(s.paso, 0.0015106, 1e-7);
    EXPECT_TRUE(s.quieto());
    s.objetivo = 0;
    EXPECT_FALSE(s.quieto());
    // 63 % of the change after 15 ms of steps (661.5 at 44.1 kHz).
    for (int i = 0; i < 661; ++i)
        s.siguiente();
    // Each step covers the fraction paso of what remains, so after n steps exp(-n / 661.5) is
    // left: just above exp(-1) = 0.3679 at 661 and just below it at 662.
    EXPECT_GT(s.actual, 0.3679f);
    s.siguiente();
    EXPECT_LT(s.actual, 0.3679f);
    int pasos = 662;
    while (!s.quieto()) {
        s.siguiente();
        ++pasos;
    }
    EXPECT_LT(std::fabs(s.actual), 1e-5f);
    EXPECT_NEAR(pasos, 7616, 2); // ln(1e5) / -ln(1 - paso)

    // Rising to 1 the steps round away before 1e-5: it settles where it stops moving.
    s.objetivo = 1;
    pasos = 0;
    // The cap ends the loop should the value never settle, and the check below then fails.
    while (!s.quieto() && pasos < 100000) {
        s.siguiente();
        ++pasos;
    }
    EXPECT_LT(pasos, 8000);
    EXPECT_NEAR(s.actual, 1.0f, 3e-5f);
}

TEST(Unidades, DecibeliosALineal) {
    EXPECT_EQ(frecuenciaMotor, 44100.0);
    EXPECT_EQ(dbALineal(0), 1.0f);
    EXPECT_NEAR(dbALineal(-6), 0.501187, 1e-6);
    EXPECT_EQ(dbALineal(20), 10.0f);
}

TEST(Candado, ConDevuelveElResultadoYExcluye) {
    Candado c;
    EXPECT_EQ(c.con([] { return 42; }), 42);
    int cuenta = 0;
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h)
        hilos.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
                c.con([&] { ++cuenta; });
        });
    for (auto& h : hilos)
        h.join();
    // Four threads add 20000 each to a plain int. Without exclusion increments could be lost and
    // the count fall short.
    EXPECT_EQ(cuenta, 80000);
}

} // namespace
} // namespace tarvela

#include "audio/HiloRT.h"
#include "soporte/ContadorRT.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Keeps the compiler from dropping an allocation that is never used.
void escapar(void* p) {
    asm volatile("" : : "g"(p) : "memory");
}

// The counters that later tests rely on to prove the render path allocation-free and
// wait-free: every kind of call they must catch, caught only on the marked thread.
TEST(ContadorRT, CuentaSoloEnElHiloMarcado) {
    struct Caso {
        const char* nombre;
        bool asigna; // otherwise it blocks
        void (*hacer)(int fd);
    };
    const Caso casos[] = {
        {"new y delete", true,
         [](int) {
             auto* v = new std::vector<int>(100);
             escapar(v);
             delete v;
         }},
        {"malloc y free", true,
         [](int) {
             void* p = std::malloc(64);
             escapar(p);
             std::free(p);
         }},
        {"calloc", true,
         [](int) {
             void* p = std::calloc(8, 8);
             escapar(p);
             std::free(p);
         }},
        {"realloc", true,
         [](int) {
             void* p = std::realloc(nullptr, 64);
             escapar(p);
             p = std::realloc(p, 4096);
             escapar(p);
             std::free(p);
         }},
        {"posix_memalign", true,
         [](int) {
             void* p = nullptr;
             if (posix_memalign(&p, 64, 256) == 0) escapar(p);
             std::free(p);
         }},
        {"aligned_alloc", true,
         [](int) {
             void* p = std::aligned_alloc(64, 256);
             escapar(p);
             std::free(p);
         }},
        {"open", false, [](int) { ::close(::open("/dev/null", O_RDONLY)); }},
        {"read", false,
         [](int fd) {
             char c;
             EXPECT_EQ(::read(fd, &c, 1), 0);
         }},
        {"write", false, [](int fd) { EXPECT_EQ(::write(fd, "x", 1), 1); }},
        {"sleep_for", false,
         [](int) { std::this_thread::sleep_for(std::chrono::microseconds(1)); }},
        {"usleep", false, [](int) { ::usleep(1); }},
        {"condition_variable::wait_for", false,
         [](int) {
             std::mutex m;
             std::condition_variable c;
             std::unique_lock bloqueo(m);
             c.wait_for(bloqueo, std::chrono::microseconds(1));
         }},
        {"pthread_cond_timedwait", false,
         [](int) {
             pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
             pthread_cond_t c = PTHREAD_COND_INITIALIZER;
             // This deadline, the start of the epoch, has long passed, so the wait returns
             // ETIMEDOUT at once.
             const timespec pasado{0, 0};
             pthread_mutex_lock(&m);
             EXPECT_EQ(pthread_cond_timedwait(&c, &m, &pasado), ETIMEDOUT);
             pthread_mutex_unlock(&m);
         }},
    };
    // Opened for both directions: reading /dev/null gives end of file, 0 bytes, and writing
    // accepts the byte, as the cases expect.
    const int fd = ::open("/dev/null", O_RDWR);
    ASSERT_GE(fd, 0);
    for (const Caso& c : casos) {
        const std::string nombre = c.nombre;
        // Where the counters do not see waits on condition variables, those cases are passed over.
        if (!pruebas::cuentaEsperasDeCondicion &&
            (nombre.starts_with("condition_variable") || nombre.starts_with("pthread_cond")))
            continue;
        pruebas::reiniciarConteoRT();
        // The first run is without the mark and must count nothing. The counters are not reset
        // before the marked run, so a stray count here would carry over into it.
        c.hacer(fd);
        EXPECT_EQ(pruebas::conteoRT().asignaciones, 0) << c.nombre;
        EXPECT_EQ(pruebas::conteoRT().bloqueos, 0) << c.nombre;
        {
            MarcaHiloRT marca;
            c.hacer(fd);
        }
        const pruebas::ConteoRT conteo = pruebas::conteoRT();
        // At least one rather than exactly one, since the first case allocates twice, the vector
        // and its storage. The other counter has to stay at 0.
        EXPECT_GE(c.asigna ? conteo.asignaciones : conteo.bloqueos, 1) << c.nombre;
        EXPECT_EQ(c.asigna ? conteo.bloqueos : conteo.asignaciones, 0) << c.nombre;
    }
    ::close(fd);
    // The end of the mark's scope has to clear the flag, or later work on this thread would be
    // counted too.
    EXPECT_FALSE(esHiloRT);
}

} // namespace
} // namespace tarvela
