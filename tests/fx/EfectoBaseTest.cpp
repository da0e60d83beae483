/*
 * Drives EfectoBase through a small subclass with a constant wet signal, so output samples can be
 * worked out by hand from the fade, the mix and the dry input. correr() hands a buffer to
 * procesar(), where the base wakes, works in blocks of 32 frames, calls the subclass hooks and may
 * fall asleep again. The subclass counts those calls and keeps the pulse and smoothed control of
 * each block for the tests to compare. State carries over between calls, so the order of
 * switching, setting and rendering matters.
 */
#include "fx/EfectoBase.h"
#include "fx/utilidadesFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

constexpr double frec = 44100;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// A test effect whose wet signal is a constant, and which records what the base hands it.
class Prueba : public EfectoBase {
public:
    explicit Prueba(const DescripcionFX& d = {}, double frecuencia = frec)
        : EfectoBase(frecuencia, d) {}

    float humedo = 0.5f;
    bool envenenar = false; // puts a NaN into the next wet block
    int activaciones = 0;
    int limpiezas = 0;
    int grabadas = 0;
    std::vector<Pulso> pulsos;
    std::vector<float> ps;

    // These accessors expose protected state of the base: the smoothed control, the on/off fade,
    // the tail gain and the sample rate in use.
    float pSuave() const { return p; }
    float aSuave() const { return a; }
    float gananciaCola() const { return gCola; }
    double frecuencia() const { return sr; }

protected:
    void alActivar(const Pulso&) override { ++activaciones; }
    void limpiar() override { ++limpiezas; }
    void grabar(const float*, const float*, int n) override { grabadas += n; }
    void procesarHumedo(float* l, float* r, int k, Pulso pulso) override {
        pulsos.push_back(pulso);
        ps.push_back(p);
        for (int j = 0; j < k; ++j)
            l[j] = r[j] = humedo;
        // Poisons one sample in the middle of the block, then disarms itself so that the following
        // block is finite.
        if (envenenar) {
            l[k / 2] = nan;
            envenenar = false;
        }
    }
};

constexpr DescripcionFX conCola{.nombre = "Cola", .conCola = true, .duracionCola = 1.0};

struct Bloque {
    std::vector<float> l, r;
    // The right channel is the negative of the left, so swapped or mixed-up channels show in the
    // results.
    Bloque(int n, float v = 0.25f) : l(n, v), r(n, -v) {}
};

// Unless a context is given, each call starts at beat 0 again, playing at 120 bpm.
void correr(EfectoBase& e, Bloque& b, ContextoFX ctx = {frec, 120, 0, true}) {
    e.procesar(b.l.data(), b.r.data(), static_cast<int>(b.l.size()), ctx);
}

TEST(UtilidadesFX, CasosConocidos) {
    EXPECT_EQ(fxIndice(0.999f, 4), 3);
    // 1.0 * 4 would be index 4, one past the end, so the top of the range maps to the last index.
    EXPECT_EQ(fxIndice(1.0f, 4), 3);
    EXPECT_EQ(fxIndice(-0.5f, 4), 0);
    EXPECT_EQ(fxIndice(nan, 4), 0);
    EXPECT_EQ(fxIndice(0.5f, 4), 2);
    // The remainder is never negative here, whereas -1 % 8 in C++ is -1.
    EXPECT_EQ(fxMod(-1, 8), 7);
    EXPECT_EQ(fxMod(17, 8), 1);
    EXPECT_EQ(fxFrac(-0.25), 0.75);
    EXPECT_EQ(fxSat(3), 1.0f);
    EXPECT_EQ(fxSat(-7), -1.0f);
    EXPECT_FLOAT_EQ(fxLimitar(3), 5.0f / 3.0f);
    EXPECT_FLOAT_EQ(fxLimitar(-3), -5.0f / 3.0f);
    EXPECT_EQ(fxLimitar(0.7f), 0.7f);
    // Interpolates geometrically: halfway from 100 to 1000 is 100 * sqrt(10), not 550.
    EXPECT_NEAR(fxExp(100, 1000, 0.5f), 316.23f, 0.01f);
    EXPECT_EQ(fxClamp01(nan), 0.0f);
    EXPECT_EQ(fxClamp01(1.7f), 1.0f);
    EXPECT_EQ(fxClamp01(-0.2f), 0.0f);
    // Moves by at most the step and lands exactly on the target: 0.9 + 0.3 stops at 1.
    EXPECT_EQ(fxAcercar(0, 1, 0.3f), 0.3f);
    EXPECT_EQ(fxAcercar(0.9f, 1, 0.3f), 1.0f);
    EXPECT_EQ(fxAcercar(0.2f, 0, 0.3f), 0.0f);
    // 1e-40 is below the smallest normal float, so it is flushed to zero.
    EXPECT_EQ(fxSinDen(1e-40f), 0.0f);
    EXPECT_EQ(fxSinDen(0.5f), 0.5f);
    EXPECT_EQ(fxPiso(-2.5), -3);
    // Huge values are held at 9e18, just inside the 64-bit range, because converting them directly
    // would be undefined.
    EXPECT_EQ(fxPiso(1e300), 9000000000000000000LL);
    EXPECT_EQ(fxPiso(-1e300), -9000000000000000000LL);
    EXPECT_FLOAT_EQ(fxCoef(0.01, 44100), static_cast<float>(1 - std::exp(-1.0 / 441)));
    EXPECT_EQ(fxDosPi, static_cast<float>(2 * M_PI));
}

TEST(EfectoBase, ApagadoNoTocaElAudioYCeroFramesNoHaceNada) {
    Prueba e;
    e.ponerMezcla(0.3f);
    e.ponerParametro(2.0f);
    Bloque b(100), original(100);
    correr(e, b);
    EXPECT_EQ(b.l, original.l);
    EXPECT_EQ(b.r, original.r);
    // The wet hook was not called at all while the effect was off.
    EXPECT_TRUE(e.pulsos.empty());

    e.ponerActivo(true);
    e.procesar(b.l.data(), b.r.data(), 0, {});
    EXPECT_TRUE(e.dormido()); // n = 0 does not even wake it
    EXPECT_EQ(e.activaciones, 0);
}

TEST(EfectoBase, FrecuenciaInvalidaEs44100) {
    EXPECT_EQ(Prueba({}, 1000).frecuencia(), 44100);
    EXPECT_EQ(Prueba({}, std::nan("")).frecuencia(), 44100);
    EXPECT_EQ(Prueba({}, 48000).frecuencia(), 48000);
}

TEST(EfectoBase, EncenderFundeEn10ms) {
    Prueba e;
    e.ponerActivo(true);
    e.ponerMezcla(0.8f);
    Bloque b(1000, 0.25f);
    correr(e, b);
    EXPECT_EQ(e.activaciones, 1);
    // The fade step per frame: 10 ms at 44.1 kHz is 441 frames. Frame 0 already has one step
    // applied, and the mix set before waking counts from that frame in full.
    const float a1 = 1.0f / 441;
    EXPECT_FLOAT_EQ(b.l[0], 0.5f * a1 * 0.8f + 0.25f * (1 - a1 * 0.8f));
    // From frame 441 on the wet share is the mix.
    for (int i : {440, 441, 999}) {
        // The fade ends on index 440, the 441st frame. Left gives 0.4 + 0.05 = 0.45; right has a
        // negative dry input, so 0.4 - 0.05 = 0.35.
        EXPECT_FLOAT_EQ(b.l[i], 0.5f * 0.8f + 0.25f * 0.2f) << i;
        EXPECT_FLOAT_EQ(b.r[i], 0.5f * 0.8f - 0.25f * 0.2f) << i;
    }
    EXPECT_LT(b.l[439], b.l[440]);
    Bloque otro(64);
    correr(e, otro);
    EXPECT_EQ(e.activaciones, 1);
}

TEST(EfectoBase, MezclaCeroDejaPasarLoSeco) {
    Prueba e;
    e.ponerActivo(true);
    Bloque b(600);
    correr(e, b);
    e.ponerMezcla(0);
    Bloque c(1000), original(1000);
    correr(e, c);
    // A mix changed while awake glides, so the check waits 441 frames. Equality is exact, so the
    // mix must land on 0 itself.
    for (int i = 441; i < 1000; ++i) {
        ASSERT_EQ(c.l[i], original.l[i]) << i;
        ASSERT_EQ(c.r[i], original.r[i]) << i;
    }
}

TEST(EfectoBase, ParametroSeLimitaYSeSuavizaPorBloque) {
    Prueba e;
    e.ponerActivo(true);
    e.ponerParametro(1.7f);
    Bloque b(32);
    correr(e, b);
    EXPECT_EQ(e.ps.back(), 1.0f); // waking takes the value at once
    e.ponerParametro(-0.2f);
    // 640 frames, more than the 441 a full sweep takes, so the control reaches 0 exactly.
    Bloque c(32 * 20);
    correr(e, c);
    EXPECT_EQ(e.pSuave(), 0.0f);

    e.ps.clear();
    e.ponerParametro(1);
    Bloque d(32 * 15);
    correr(e, d);
    ASSERT_EQ(e.ps.size(), 15u);
    // The control moves once per block, before the wet hook runs, by 32/441, about 0.0726.
    // Thirteen blocks give 0.943; the fourteenth would give 1.016 and stops at 1.
    const float paso = 32 * (1.0f / 441);
    EXPECT_FLOAT_EQ(e.ps[0], paso);
    EXPECT_FLOAT_EQ(e.ps[1], 2 * paso);
    EXPECT_LT(e.ps[12], 1.0f);
    EXPECT_EQ(e.ps[13], 1.0f); // the fourteenth block
}

TEST(EfectoBase, TempoSaneadoYBeatPorBloque) {
    struct Caso {
        double bpm, esperado;
    };
    // Zero, negative and non-finite tempos become 120, while finite positive ones are clamped to
    // 40 and 300.
    const Caso casos[] = {{0, 120}, {-5, 120},  {INFINITY, 120}, {NAN, 120},
                          {20, 40}, {400, 300}, {128, 128}};
    for (const Caso& c : casos) {
        Prueba e;
        e.ponerActivo(true);
        Bloque b(64);
        correr(e, b, {frec, c.bpm, 3.5, false});
        ASSERT_EQ(e.pulsos.size(), 2u);
        EXPECT_EQ(e.pulsos[0].bpm, c.esperado) << c.bpm;
        EXPECT_EQ(e.pulsos[0].muestrasPorBeat, 60 * frec / c.esperado);
        EXPECT_EQ(e.pulsos[0].beat, 3.5);
        // The second block starts 32 frames later, and its beat moves on even with the transport
        // stopped. At 120 bpm that is 32/22050 of a beat.
        EXPECT_DOUBLE_EQ(e.pulsos[1].beat, 3.5 + 32 / (60 * frec / c.esperado));
        EXPECT_FALSE(e.pulsos[1].tocando);
    }
    Prueba e;
    e.ponerActivo(true);
    Bloque b(32);
    correr(e, b, {frec, 120, NAN, true});
    EXPECT_EQ(e.pulsos[0].beat, 0);
}

TEST(EfectoBase, SinColaDuermeAlTerminarElFundido) {
    Prueba e;
    e.ponerActivo(true);
    Bloque b(512);
    correr(e, b);
    e.ponerActivo(false);
    // 400 of the 441 fade frames leave 41 to go, which the next 64 frames cover.
    Bloque c(400);
    correr(e, c);
    EXPECT_FALSE(e.dormido()); // a is still above 0 after 400 frames
    Bloque d(64);
    correr(e, d);
    EXPECT_TRUE(e.dormido());
    EXPECT_EQ(e.aSuave(), 0.0f);
    // Asleep: the audio passes unchanged.
    Bloque f(64), original(64);
    correr(e, f);
    EXPECT_EQ(f.l, original.l);
}

TEST(EfectoBase, ColaSuenaHastaSuDuracionOHastaElSilencio) {
    // A loud tail rings for duracionCola (1 s here) after the fade-out, then sleeps.
    Prueba e(conCola);
    e.ponerActivo(true);
    Bloque b(1024);
    correr(e, b);
    e.ponerActivo(false);
    int frames = 0;
    // The cap ends the loop if the effect never falls asleep.
    while (!e.dormido() && frames < 3 * 44100) {
        Bloque c(512, 0);
        correr(e, c);
        frames += 512;
        if (frames == 512) {
            EXPECT_FLOAT_EQ(c.l[100], 0.5f); // the input fades, not the output
        }
    }
    // 441 frames of fade plus one second of tail. Sleep is only noticed between calls, hence a
    // tolerance of one call.
    EXPECT_NEAR(frames, 441 + 44100, 512);
    EXPECT_EQ(e.gananciaCola(), 1.0f);

    // A silent tail sleeps after a quarter second.
    Prueba s(conCola);
    s.ponerActivo(true);
    // b holds the first effect's output by now, which does not matter because the wet signal
    // ignores its input.
    correr(s, b);
    s.humedo = 0;
    s.ponerActivo(false);
    frames = 0;
    while (!s.dormido() && frames < 44100) {
        Bloque c(512, 0);
        correr(s, c);
        frames += 512;
    }
    EXPECT_GT(frames, 11025);
    EXPECT_LE(frames, 11025 + 1024);
    // A whole cycle of waking, ringing out and falling asleep clears the state once.
    EXPECT_EQ(s.limpiezas, 1);
}

TEST(EfectoBase, ReencenderDuranteLaColaNoReactiva) {
    Prueba e(conCola);
    e.ponerActivo(true);
    Bloque b(1024);
    correr(e, b);
    e.ponerActivo(false);
    // Long enough to be past the fade-out and into the tail, but far short of its one second, so
    // the effect is still awake with its tail gain falling.
    Bloque c(8192, 0);
    correr(e, c);
    EXPECT_LT(e.gananciaCola(), 1.0f);
    e.ponerActivo(true);
    Bloque d(1024);
    correr(e, d);
    // It never slept, so switching on again does not call alActivar and what is ringing is kept;
    // only the tail gain returns to 1.
    EXPECT_EQ(e.activaciones, 1);
    EXPECT_EQ(e.gananciaCola(), 1.0f);
}

TEST(EfectoBase, Reiniciar) {
    Prueba e;
    e.ponerActivo(true);
    Bloque b(64);
    correr(e, b);
    // Resetting while on clears the state but keeps the effect awake; resetting while off puts it
    // to sleep at once, with no fade-out.
    e.reiniciar();
    EXPECT_FALSE(e.dormido());
    EXPECT_EQ(e.limpiezas, 1);
    e.ponerActivo(false);
    e.reiniciar();
    EXPECT_TRUE(e.dormido());
    EXPECT_EQ(e.aSuave(), 0.0f);
    e.ponerActivo(true);
    Bloque c(64);
    correr(e, c);
    EXPECT_EQ(e.activaciones, 2); // starts again from silence
    EXPECT_FLOAT_EQ(c.l[0], 0.5f / 441 + 0.25f * (1 - 1.0f / 441));
}

TEST(EfectoBase, BloqueNoFinitoSaleSeco) {
    Prueba e;
    e.ponerActivo(true);
    Bloque b(1024);
    correr(e, b);
    e.envenenar = true;
    // Two blocks of 32. The single NaN at index 16 makes the whole first block come out dry, and
    // the state is cleared once.
    Bloque c(64), original(64);
    correr(e, c);
    EXPECT_EQ(e.limpiezas, 1);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(c.l[i], 0.0f); // a = m = 1: only the dry share, which is 0
        EXPECT_EQ(c.r[i], 0.0f);
    }
    EXPECT_EQ(c.l[40], 0.5f); // the next block is wet again
}

TEST(EfectoBase, GrabaMientrasDuerme) {
    Prueba e({.grabaSiempre = true});
    Bloque b(300), original(300);
    correr(e, b);
    correr(e, b);
    // Counts frames, not calls, so the way the base splits the 300 does not matter.
    EXPECT_EQ(e.grabadas, 600);
    EXPECT_EQ(b.l, original.l);
    // Only the recording flag was given, so name and package are the description's defaults.
    EXPECT_EQ(e.nombre(), "Efecto");
    EXPECT_EQ(e.paquete(), "Extra");
}

} // namespace
} // namespace tarvela
