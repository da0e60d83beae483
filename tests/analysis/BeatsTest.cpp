#include "analysis/beats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace tarvela;

namespace TARVELA_PRUEBA_ID {

std::vector<float> pulsos(std::size_t tramas, std::size_t periodo, std::size_t primero,
                          float altura = 1.0f) {
    std::vector<float> e(tramas, 0.0f);
    for (std::size_t k = primero; k < tramas; k += periodo)
        e[k] = altura;
    return e;
}

// Adds pulses of the given height to every other beat frame, starting at 'primero'.
void sumarPulsos(std::vector<float>& e, std::size_t periodo, std::size_t primero, float altura) {
    for (std::size_t k = primero; k < e.size(); k += periodo)
        e[k] += altura;
}

// Envelopes with a pulse every 40 frames in 'todo' at a frame rate that puts the pulses on
// the given tempo.
Golpes golpes(double tempo, std::size_t tramas) {
    Golpes g;
    g.fs = tempo * 40.0 / 60.0;
    g.desfase = Golpes::desfaseCalibrado;
    g.todo = pulsos(tramas, 40, 20);
    g.bajo = g.bombo = g.caja = std::vector<float>(tramas, 0.0f);
    return g;
}

class Entorno {
public:
    explicit Entorno(const char* valor) {
        if (valor)
            setenv("DEPURAR_TEMPO", valor, 1);
        else
            unsetenv("DEPURAR_TEMPO");
    }
    ~Entorno() { unsetenv("DEPURAR_TEMPO"); }
};

TEST(RastrearBeats, SinTempoOEnvolventeCortaNoHayBeats) {
    EXPECT_TRUE(rastrearBeats(pulsos(500, 40, 0), 80.0, 0.0).empty());
    EXPECT_TRUE(rastrearBeats(pulsos(500, 40, 0), 80.0, -120.0).empty());
    EXPECT_TRUE(rastrearBeats(pulsos(100, 40, 0), 80.0, 120.0).empty());
    EXPECT_FALSE(rastrearBeats(pulsos(101, 40, 0), 80.0, 120.0).empty());
}

TEST(RastrearBeats, SigueLosPulsosConPosicionFraccionaria) {
    const double fs = 80.0; // 120 BPM: period 40 frames
    std::vector<float> e = pulsos(1000, 40, 30);
    // An asymmetric peak: a = 1, b = 2, c = 0 gives δ = 0.5·(1 − 0)/(1 − 4 + 0) = −1/6.
    e[469] = 1.0f;
    e[470] = 2.0f;
    const std::vector<double> b = rastrearBeats(e, fs, 120.0);
    ASSERT_EQ(b.size(), 25u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double k = 30.0 + 40.0 * static_cast<double>(i);
        EXPECT_DOUBLE_EQ(b[i], (k == 470.0 ? k - 1.0 / 6.0 : k) / fs) << i;
    }
}

// A flat envelope gives no chain at all: the first of the last frames wins the tie.
TEST(RastrearBeats, EmpateEntreUltimasTramasEligeLaPrimera) {
    const double fs = 80.0; // 120 BPM: hi = 80 frames
    const std::vector<double> b = rastrearBeats(std::vector<float>(200, 0.0f), fs, 120.0);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_DOUBLE_EQ(b[0], 120.0 / fs);
}

TEST(RastrearBeats, RefinaAlPicoCercanoYNoPasaDeMediaTrama) {
    const double fs = 80.0;
    std::vector<float> e(600, 0.0f);
    // Broad bumps whose peak lies two frames after the 40-frame grid: the refinement moves
    // each beat onto the peak, the parabola keeps it within half a frame.
    for (std::size_t k = 20; k + 3 < e.size(); k += 40) {
        e[k] = 0.5f;
        e[k + 1] = 0.9f;
        e[k + 2] = 1.0f;
        e[k + 3] = 0.2f;
    }
    const std::vector<double> b = rastrearBeats(e, fs, 120.0);
    ASSERT_FALSE(b.empty());
    for (double t : b) {
        const double trama = t * fs;
        const double pico = std::round(trama);
        EXPECT_EQ(static_cast<long>(pico) % 40, 22);
        EXPECT_LE(std::abs(trama - pico), 0.5);
    }
}

TEST(TempoYBeats, PruebasDeMitadYDoble) {
    struct Caso {
        const char* nombre;
        double tempo;
        std::size_t tramas;
        int bajo; // 0: silent, 1: every other beat, 2: every beat and every midpoint
        bool mediosEnTodo;
        double esperado;
    };
    const Caso casos[] = {
        {"108 no se divide: 54 < 55", 108.0, 2000, 1, false, 108.0},
        {"110 se divide en 55", 110.0, 2000, 1, false, 55.0},
        {"100 se dobla en 200", 100.0, 2000, 2, true, 200.0},
        {"100.05 nunca se dobla", 100.05, 2000, 2, true, 100.05},
        {"sin bajo no se divide ni se dobla", 100.0, 2000, 0, true, 100.0},
        {"16 beats se devuelven sin pruebas", 110.0, 640, 1, false, 110.0},
        {"17 beats pasan las pruebas", 110.0, 680, 1, false, 55.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Golpes g = golpes(c.tempo, c.tramas);
        if (c.mediosEnTodo) sumarPulsos(g.todo, 40, 0, 1.0f);
        if (c.bajo == 1) sumarPulsos(g.bajo, 80, 20, 1.0f);
        if (c.bajo == 2) sumarPulsos(g.bajo, 20, 0, 1.0f);
        const TempoYBeats r = tempoYBeats(g);
        EXPECT_DOUBLE_EQ(r.bpm, c.esperado);
        // Whatever the tempo, the beats are the tracker's at that tempo plus the latency.
        const std::vector<double> sin = rastrearBeats(g.todo, g.fs, c.esperado);
        ASSERT_EQ(r.beats.size(), sin.size());
        for (std::size_t i = 0; i < sin.size(); ++i)
            EXPECT_DOUBLE_EQ(r.beats[i], sin[i] + 0.0785);
    }
}

TEST(TempoYBeats, EnvolventesSinTempo) {
    Golpes g = golpes(120.0, 689);
    g.fs = 86.1328125;
    const TempoYBeats r = tempoYBeats(g);
    EXPECT_EQ(r.bpm, 0.0);
    EXPECT_TRUE(r.beats.empty());
    EXPECT_TRUE(tempoYBeats(Golpes{}).beats.empty());
}

TEST(TempoYBeats, DepuracionImprimeLasMedidas) {
    // 17 beats at 110: the bass alternates 1 and 0.2, the snare sits on even beats (1) and
    // on every midpoint (0.6).
    Golpes g = golpes(110.0, 680);
    sumarPulsos(g.bajo, 80, 20, 0.8f);
    sumarPulsos(g.bajo, 40, 20, 0.2f);
    g.bombo = g.bajo;
    sumarPulsos(g.caja, 80, 20, 1.0f);
    sumarPulsos(g.caja, 40, 40, 0.6f);
    const std::string esperado =
        "   bombo/caja: beats vacíos 0.47 · medios llenos 1.00\n"
        "   tempo inicial 110.00 · alternos bajo 0.20 · medios/beats bajo 0.00 · "
        "medios/beats todo 0.00\n";
    struct Caso {
        const char* valor;
        std::size_t tramas;
        std::string salida;
    };
    const Caso casos[] = {{"1", 680, esperado},
                          {"", 680, esperado},
                          {nullptr, 680, ""},
                          {"1", 640, ""}}; // 16 beats: no tests, no lines
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(sin variable)");
        Golpes gc = g;
        for (auto* env : {&gc.todo, &gc.bajo, &gc.bombo, &gc.caja})
            env->resize(c.tramas);
        const Entorno entorno(c.valor);
        testing::internal::CaptureStdout();
        const TempoYBeats r = tempoYBeats(gc);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.salida);
        EXPECT_DOUBLE_EQ(r.bpm, c.tramas == 680 ? 55.0 : 110.0);
    }
}

} // namespace TARVELA_PRUEBA_ID
