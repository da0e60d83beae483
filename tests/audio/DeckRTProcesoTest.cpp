#include "audio/DeckRT.h"

#include "audio/HiloRT.h"
#include "fx/EfectoBase.h"
#include "soporte/ContadorRT.h"
#include "soporte/Espectro.h"
#include "soporte/FuentePrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

constexpr double frec = 44100;

// An effect whose wet signal is a constant; it remembers the last context it saw.
class Constante : public EfectoBase {
public:
    explicit Constante(float v = 0.5f) : EfectoBase(frec), valor(v) {}
    float valor;
    Pulso ultimo;

protected:
    void procesarHumedo(float* l, float* r, int k, Pulso pulso) override {
        ultimo = pulso;
        std::fill_n(l, k, valor);
        std::fill_n(r, k, valor);
    }
};

// Renders `frames` frames of the deck's post-fader left channel in blocks of 512.
std::vector<float> renderizar(DeckRT& d, int frames) {
    std::vector<float> v;
    for (int i = 0; i < frames; i += 512) {
        d.procesar(512);
        v.insert(v.end(), d.salidaL.get(), d.salidaL.get() + 512);
    }
    return v;
}

double rms(const std::vector<float>& v, size_t desde) {
    double s = 0;
    for (size_t i = desde; i < v.size(); ++i)
        s += double(v[i]) * v[i];
    return std::sqrt(s / double(v.size() - desde));
}

TEST(DeckRTProceso, TonoConKeyLock) {
    struct Caso {
        bool keyLock;
        double tempo, transponer, hz; // heard frequency
    };
    const Caso casos[] = {
        {true, 1.08, 0, 440},
        {true, 0.92, 0, 440},
        {false, 1.08, 0, 440 * 1.08},
        {true, 1.08, 2, 440 * std::exp2(2.0 / 12)},
        {false, 1.0, -3, 440 * std::exp2(-3.0 / 12)},
    };
    for (const Caso& c : casos) {
        DeckRT d(1);
        ASSERT_TRUE(d.au);
        d.cargar(pruebas::fuenteSeno("seno", 44100 * 3, 440));
        d.keyLock = c.keyLock;
        d.tempo = c.tempo;
        d.transponer = c.transponer;
        d.reproducir();
        const auto v = renderizar(d, 32768 + 8192);
        const double hz = pruebas::frecuenciaDominante(v.data() + 8192, 32768, frec);
        EXPECT_NEAR(hz / c.hz, 1, 0.003) << c.keyLock << " " << c.tempo << " " << c.transponer;
        // The read head still moves at the tempo.
        EXPECT_NEAR(d.posEnSalida(), (32768 + 8192) * c.tempo, 2) << c.tempo;
    }
}

TEST(DeckRTProceso, CuandoEntraLaUnidad) {
    DeckRT d(1);
    d.cargar(pruebas::fuenteSeno("seno", 44100, 440));
    d.reproducir();
    d.procesar(256);
    EXPECT_FALSE(d.usandoAU); // key lock at tempo 1: nothing to do
    d.tempo = 1.02;
    d.procesar(256);
    EXPECT_TRUE(d.usandoAU);
    EXPECT_EQ(d.colaPos, 256);
    EXPECT_NEAR(d.au->cents(), -1200 * std::log2(1.02), 1e-3);
    EXPECT_NEAR(d.au->cents(), -34.3, 0.05);

    d.scratch = true;
    d.procesar(256);
    EXPECT_FALSE(d.usandoAU);
    EXPECT_EQ(d.au->cents(), 0);
    d.scratch = false;
    d.transponer = 30;
    d.procesar(256);
    EXPECT_TRUE(d.usandoAU);
    EXPECT_EQ(d.au->cents(), 2400);

    d.keyLock = false;
    d.transponer = 2;
    d.procesar(256);
    EXPECT_TRUE(d.usandoAU);
    EXPECT_EQ(d.au->cents(), 200);
    d.transponer = 0;
    d.procesar(256);
    EXPECT_FALSE(d.usandoAU);

    d.keyLock = true;
    d.frenar(1);
    d.procesar(256);
    EXPECT_FALSE(d.usandoAU); // during a ramp the pitch follows the speed
}

TEST(DeckRTProceso, ColaDeSaltoDuroEnBloquesDe64) {
    DeckRT d(1);
    d.keyLock = false;
    d.cargar(pruebas::fuenteSeno("seno", 44100, 440));
    d.reproducir();
    d.procesar(512);
    d.saltar(20000, true);
    for (int b = 1; b <= 5; ++b) {
        d.procesar(64);
        EXPECT_EQ(d.colaPos, std::min(64 * b, 256)) << b;
    }
}

TEST(DeckRTProceso, ParadoPasaAlSilencioTrasCincoSegundos) {
    DeckRT d(1);
    d.cargar(pruebas::fuenteSeno("seno", 1000, 440));
    int64_t bloques = 0;
    while (d.anilloNiveles.totalEscrito() == bloques * 512 && bloques < 1000) {
        d.procesar(512);
        ++bloques;
    }
    EXPECT_EQ(bloques * 512, 220672); // the first block past 220500 idle frames is silent
    const int64_t escrito = d.anilloNiveles.totalEscrito();
    const int64_t salidas = d.salidas;
    d.procesar(512);
    EXPECT_EQ(d.anilloNiveles.totalEscrito(), escrito);
    EXPECT_EQ(d.salidas, salidas + 512);
    // An active effect wakes the deck at once.
    auto e = std::make_shared<Constante>();
    e->ponerActivo(true);
    d.fx[1] = e;
    d.procesar(512);
    EXPECT_EQ(d.anilloNiveles.totalEscrito(), escrito + 512);
    EXPECT_NE(d.salidaL[511], 0);

    // Without a source and without effects: always silent, counters still advance.
    DeckRT vacio(2);
    vacio.procesar(512);
    EXPECT_EQ(vacio.anilloNiveles.totalEscrito(), 0);
    EXPECT_EQ(vacio.generadas, 512);
    EXPECT_EQ(vacio.salidas, 512);
}

TEST(DeckRTProceso, EcualizadorConCortes) {
    struct Caso {
        double hz;
        float bajos, medios, agudos;
        double ganancia; // of the rendered sine relative to the input, linear
        double tolerancia;
    };
    // The bands are split by subtraction (mid = x - low - high), so that flat gains give the
    // input back exactly; the outer bands' phase shift then leaves part of a killed low or
    // high band in the mid band (about -3.4 dB at 60 Hz, -4.6 dB at 10 kHz).
    const Caso casos[] = {
        {60, 0, 1, 1, 0.68, 0.03},           {60, 1, 0, 1, 1.0, 0.03},
        {1000, 1, 0, 1, 0.0, 0.06},          {1000, 0, 1, 0, 1.0, 0.06},
        {10000, 1, 1, 0, 0.59, 0.03},        {10000, 0, 0, 1, 1.0, 0.03},
        {1000, 0.5f, 0.5f, 0.5f, 0.5, 0.01},
    };
    for (const Caso& c : casos) {
        DeckRT d(1);
        d.keyLock = false;
        d.cargar(pruebas::fuenteSeno("seno", 44100 * 2, c.hz));
        d.eqBajos = c.bajos;
        d.eqMedios = c.medios;
        d.eqAgudos = c.agudos;
        d.reproducir();
        const auto v = renderizar(d, 44100);
        const double g = rms(v, 22050) / (0.5 / std::sqrt(2.0));
        EXPECT_NEAR(g, c.ganancia, c.tolerancia) << c.hz << " " << c.bajos << c.medios << c.agudos;
    }
    // Back to flat: the band filters are cleared only once every gain has settled.
    DeckRT d(1);
    d.keyLock = false;
    d.cargar(pruebas::fuenteSeno("seno", 44100 * 2, 100));
    d.reproducir();
    d.eqBajos = 0;
    renderizar(d, 4096);
    d.eqBajos = 1;
    d.procesar(512);
    EXPECT_NE(d.bajoA.z1l, 0);
    renderizar(d, 44100);
    EXPECT_TRUE(d.gB.quieto());
    EXPECT_EQ(d.bajoA.z1l, 0);
    EXPECT_EQ(d.altoB.z2r, 0);
}

TEST(DeckRTProceso, FiltroDeUnaPerilla) {
    struct Caso {
        double filtro, hz, ganancia, tolerancia;
    };
    const Caso casos[] = {
        {0.01, 5000, 1, 0.001},                      // dead zone: no filter at all
        {-1, 50, 1.04, 0.02},   {-1, 5000, 0, 0.01}, // 200 Hz low-pass, Q 1.1
        {1, 12000, 1.04, 0.03}, {1, 300, 0, 0.02},   // 3000 Hz high-pass
    };
    for (const Caso& c : casos) {
        DeckRT d(1);
        d.keyLock = false;
        d.cargar(pruebas::fuenteSeno("seno", 44100 * 2, c.hz));
        d.filtro = c.filtro;
        d.reproducir();
        const auto v = renderizar(d, 44100);
        EXPECT_EQ(d.filtroActivo, std::fabs(c.filtro) >= 0.02) << c.filtro;
        const double g = rms(v, 22050) / (0.5 / std::sqrt(2.0));
        EXPECT_NEAR(g, c.ganancia, c.tolerancia) << c.filtro << " " << c.hz;
    }
    // The knob glides: 8 % of the way per 32-frame chunk.
    DeckRT d(1);
    d.filtro = -1;
    d.cargar(pruebas::fuenteSeno("seno", 44100, 100));
    d.reproducir();
    d.procesar(64);
    EXPECT_NEAR(d.filtroSuave, -(1 - 0.92 * 0.92), 1e-12);
    d.filtro = 0;
    renderizar(d, 44100);
    EXPECT_FALSE(d.filtroActivo);
}

TEST(DeckRTProceso, EfectosPanFaderYPostFader) {
    for (bool post : {false, true}) {
        DeckRT d(1);
        d.keyLock = false;
        d.cargar(pruebas::fuenteSeno("seno", 44100, 440));
        auto e = std::make_shared<Constante>(0.25f);
        e->ponerActivo(true);
        d.fx[0] = e;
        d.postFader = post;
        d.ganFader = 0.5f;
        d.pan = 0.5f;
        d.reproducir();
        renderizar(d, 44100);
        d.procesar(512);
        // Pre-fader: the effect reaches the cue and the fader and pan act on it. Post-fader:
        // the cue is the dry signal and the effect comes last.
        EXPECT_NEAR(d.cueL[100], post ? d.cueR[100] : 0.25f, 1e-6) << post;
        EXPECT_NE(d.cueL[100], post ? 0.25f : 0.0f) << post;
        EXPECT_NEAR(d.salidaL[100], post ? 0.25f : 0.25f * 0.5f * 0.5f, 1e-5) << post;
        EXPECT_NEAR(d.salidaR[100], post ? 0.25f : 0.25f * 0.5f, 1e-5) << post;
    }
}

TEST(DeckRTProceso, ContextoDeLosEfectos) {
    DeckRT d(1);
    d.keyLock = false;
    d.cargar(pruebas::fuenteSeno("seno", 44100 * 2, 440));
    auto e = std::make_shared<Constante>();
    e->ponerActivo(true);
    d.instant = {e};
    d.reproducir();
    d.procesar(32);
    EXPECT_EQ(e->ultimo.bpm, 120); // no tempo: 120 at beat 0
    EXPECT_EQ(e->ultimo.beat, 0);
    d.bpm = 100;
    d.tempo = 1.2;
    d.primerBeat = 0.1;
    d.saltar(44100);
    d.procesar(32);
    EXPECT_DOUBLE_EQ(e->ultimo.bpm, 120);
    EXPECT_NEAR(e->ultimo.beat, ((44100 + 32 * 1.2) / frec - 0.1) * 100 / 60, 1e-12);
}

// The whole render path under the render-thread mark, with everything the main thread can
// change moving between blocks: no allocation, no blocking call.
TEST(DeckRTProceso, NoAsignaMemoriaEnElHiloDeAudio) {
    DeckRT d(1);
    d.cargar(pruebas::fuenteSeno("seno", 44100 * 20, 440));
    std::array<std::shared_ptr<Constante>, 3> efectos;
    for (size_t i = 0; i < efectos.size(); ++i) {
        efectos[i] = std::make_shared<Constante>(0.1f * float(i));
        d.fx[i] = efectos[i];
    }
    d.bpm = 124;
    d.reproducir();
    d.procesar(512);
    int64_t asignaciones = 0, bloqueos = 0;
    for (int b = 0; b < 3000; ++b) {
        // Main thread: commands between blocks.
        d.tempo = 1 + 0.08 * std::sin(b * 0.05);
        d.bend = 0.01 * std::sin(b * 0.3);
        d.transponer = (b / 200) % 3 - 1;
        d.keyLock = (b / 150) % 4 != 0;
        d.scratch = b % 400 > 380;
        d.velScratch = std::sin(b * 0.7) * 2;
        d.filtro = std::sin(b * 0.02);
        d.eqBajos = (b / 50) % 2;
        efectos[b % 3]->ponerActivo((b / 30) % 2 == 0);
        efectos[(b + 1) % 3]->ponerParametro(float(b % 10) / 10);
        if (b % 250 == 0) d.ponerLoop(40000 + b, 40000 + b + 11025);
        if (b % 250 == 120) d.quitarLoop();
        if (b % 170 == 0) d.saltar(1000 + b * 100, true);
        if (b % 333 == 0) d.pausar(b % 2 == 0);
        if (b % 333 == 10) d.reproducir();
        if (b % 900 == 50) d.backspin();
        if (b % 900 == 450) d.forwardspin();
        const int n = b % 40 == 0 ? DeckRT::maxFrames : 64 + (b % 8) * 64;
        pruebas::reiniciarConteoRT();
        {
            MarcaHiloRT rt;
            d.candado.lock();
            d.procesar(n);
            d.candado.unlock();
        }
        asignaciones += pruebas::conteoRT().asignaciones;
        bloqueos += pruebas::conteoRT().bloqueos;
    }
    EXPECT_EQ(asignaciones, 0);
    EXPECT_EQ(bloqueos, 0);
}

} // namespace
} // namespace tarvela
