/*
 * Renders the mixer in blocks with known inputs and compares the outputs, captures and rings with
 * values worked out beforehand. Pads, microphone frames and tracks of constant level serve as
 * signals, so that a gain can be read straight off a sample. Settings change between blocks and
 * take effect in the next render. Exact comparisons tie the tests to the mixer's order of float
 * operations. One fixture has no decks; the other has four, two of them playing. The last test
 * ignores the sound and counts allocations and blocking calls made during a render.
 */
#include "audio/MezcladorRT.h"

#include "audio/HiloRT.h"
#include "fx/EfectoBase.h"
#include "soporte/ContadorRT.h"
#include "soporte/Espectro.h"
#include "soporte/FuentePrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Renders in blocks and keeps what came out of the two outputs.
struct Salida {
    // Successive render calls are appended, so an index counts from the first call: after two
    // blocks of 32, l[32] is the first frame of the second.
    std::vector<float> l, r;

    void render(MezcladorRT& m, int frames, int bloque = 512) {
        std::vector<float> bl(bloque), br(bloque);
        while (frames > 0) {
            const int n = std::min(frames, bloque);
            m.render(bl.data(), br.data(), n);
            l.insert(l.end(), bl.begin(), bl.begin() + n);
            r.insert(r.end(), br.begin(), br.begin() + n);
            frames -= n;
        }
    }
};

// A mixer without decks: what reaches the master comes from pads and microphone. Master
// volume stays at its 0.9 and the limiter is off, so every output is exactly 0.9 x bus.
struct SinDecks : ::testing::Test {
    MezcladorRT m{{}};
    SinDecks() { m.limitador = false; }

    // Installs a sound at gain 1 and starts it, under the lock so that no block sees half of the
    // change. The position is set after installing, which leaves the pad stopped at -1. The
    // sampler volume is shared, so it also changes pads already sounding.
    void sonarPad(int i, std::vector<float> muestras, float samplerVolumen = 1) {
        m.candado.con([&] {
            m.pads[i].instalar(std::move(muestras), 1, false);
            m.pads[i].posicion = 0;
            m.samplerVolumen = samplerVolumen;
        });
    }
};

std::vector<float> constante(int frames, float l, float r) {
    std::vector<float> v(2 * frames);
    for (int i = 0; i < frames; ++i) {
        v[2 * i] = l;
        v[2 * i + 1] = r;
    }
    return v;
}

TEST(MezcladorRT, GananciaSegunLadoYCurva) {
    using C = CurvaCrossfader;
    using A = AsignacionCrossfader;
    struct Caso {
        C curva;
        double crossfader;
        A lado;
        double esperado;
    };
    // At the centre normal and corte leave a side at 1, lineal gives 0.5 and potencia sqrt(0.5) =
    // 0.7071. The 6.12e-17 entries are cos(pi/2) as a double gives it, zero within the tolerance.
    const Caso casos[] = {
        {C::normal, 0, A::izquierda, 1},       {C::normal, 0, A::derecha, 1},
        {C::corte, 0, A::derecha, 1},          {C::lineal, 0, A::izquierda, 0.5},
        {C::lineal, 0, A::derecha, 0.5},       {C::potencia, 0, A::derecha, 0.70710678},
        {C::lineal, -1, A::izquierda, 1},      {C::potencia, -1, A::izquierda, 1},
        {C::lineal, -1, A::derecha, 0},        {C::corte, -1, A::derecha, 0},
        {C::normal, -1, A::derecha, 6.12e-17}, {C::potencia, -1, A::derecha, 6.12e-17},
        {C::lineal, 1, A::izquierda, 0},       {C::lineal, -1, A::centro, 1},
        {C::corte, 1, A::centro, 1},           {C::lineal, 0.5, A::derecha, 0.75},
    };
    for (const Caso& c : casos) {
        // ganancia takes the position as 0 to 1: a crossfader of 0.5 becomes x = 0.75, which is
        // also the linear gain of the right side.
        const double x = (c.crossfader + 1) / 2;
        EXPECT_NEAR(MezcladorRT::ganancia(c.curva, x, c.lado), c.esperado, 1e-7)
            << valorCrudo(c.curva) << " " << c.crossfader << " " << static_cast<int>(c.lado);
    }
}

TEST_F(SinDecks, PadsEnElMaster) {
    std::vector<float> pad(200);
    for (int i = 0; i < 200; ++i)
        pad[i] = 0.001f * static_cast<float>(i);
    sonarPad(0, pad, 0.8f);
    sonarPad(5, constante(10, 0.25f, -0.25f), 0.8f);
    Salida s;
    s.render(m, 512);
    for (int k = 0; k < 512; ++k) {
        // The expected bus follows the mixer's own order: sample x pad gain x sampler volume,
        // summed over the pads, then 0.9. Floats round at each step, so regrouping the factors
        // could break the exact comparison.
        float bl = 0, br = 0;
        if (k < 100) {
            bl += pad[2 * k] * 1.0f * 0.8f;
            br += pad[2 * k + 1] * 1.0f * 0.8f;
        }
        if (k < 10) {
            bl += 0.25f * 0.8f;
            br += -0.25f * 0.8f;
        }
        ASSERT_EQ(s.l[k], bl * 0.9f) << k;
        ASSERT_EQ(s.r[k], br * 0.9f) << k;
    }
    m.candado.con([&] {
        EXPECT_EQ(m.pads[0].posicion, -1);
        EXPECT_EQ(m.pads[5].posicion, -1);
    });
}

TEST_F(SinDecks, PicoMaestroYReduccion) {
    sonarPad(0, constante(100, 0.5f, -0.25f));
    Salida s;
    s.render(m, 64);
    EXPECT_EQ(m.tomarPicoMaestro(), 0.5f * 0.9f);
    // Taking the peak also resets it, so a second call with no render in between gives 0.
    EXPECT_EQ(m.tomarPicoMaestro(), 0.0f);
    EXPECT_EQ(m.reduccionLimitador.load(), 0.0f);

    // These 36 frames use up the 100-frame pad and bring the peak back to 0.45. The empty render
    // then lowers it by one step, to 0.45 x 0.999.
    s.render(m, 36);
    float nada[1];
    m.render(nada, nada, 0); // no frames: only decays the peak
    EXPECT_EQ(m.tomarPicoMaestro(), 0.5f * 0.9f * 0.999f);

    // The limiter on, a loud pad: the reduction is reported.
    m.candado.con([&] { m.limitador = true; });
    sonarPad(0, constante(512, 2.0f, 2.0f));
    s.render(m, 512);
    // A level of 2.0 x 0.9 = 1.8 has to come down to 0.97, a reduction of 1 - 0.97 / 1.8, about
    // 0.46. The output is judged at the last sample of the block, not at the onset.
    EXPECT_NEAR(m.reduccionLimitador.load(), 1 - 0.97f / 1.8f, 2e-3f);
    EXPECT_NEAR(s.l.back(), 0.97f, 2e-3f);
}

TEST_F(SinDecks, EcoDelMicrofono) {
    m.candado.con([&] {
        m.micActivo = true;
        m.micVolumen = 1;
        m.micEco = 0.5f;
    });
    const int d = 15434; // 0.35 s
    std::vector<float> entrada(3 * d + 1024), ceros(entrada.size());
    // A single impulse shows each echo alone. The first returns at 0.5, the level set above, and
    // each later one is 0.275 of the one before: 0.1375, then 0.0378125. The right channel is fed
    // zeros and must stay at 0, so echoes do not cross over.
    entrada[0] = 1.0f;
    Salida s;
    for (std::size_t i = 0; i < entrada.size(); i += 512) {
        const int n = static_cast<int>(std::min<std::size_t>(512, entrada.size() - i));
        // The ring gets exactly the frames the next block takes, so it never runs dry and output
        // frame k answers input frame k.
        m.anilloMic.escribir(&entrada[i], &ceros[i], n);
        s.render(m, n);
    }
    for (std::size_t k = 0; k < s.l.size(); ++k) {
        const float bus = k == 0       ? 1.0f
                          : k == d     ? 0.5f
                          : k == 2 * d ? 0.1375f
                          : k == 3 * d ? 0.0378125f
                                       : 0.0f;
        ASSERT_NEAR(s.l[k], bus * 0.9f, 1e-7f) << k;
        ASSERT_EQ(s.r[k], 0.0f) << k;
    }
}

TEST_F(SinDecks, MicrofonoApagadoVaciaSuAnillo) {
    std::vector<float> v(300, 0.5f);
    m.anilloMic.escribir(v.data(), v.data(), 300);
    Salida s;
    // With the channel off, a block of only 64 still removes all 300 waiting frames. Otherwise old
    // sound would be heard on switching the microphone on.
    s.render(m, 64);
    EXPECT_EQ(m.anilloMic.disponibles(), 0);
    EXPECT_EQ(s.l[0], 0.0f);

    // Turned on later, only what arrives from then on is heard.
    m.anilloMic.escribir(v.data(), v.data(), 300);
    s.render(m, 64);
    m.candado.con([&] { m.micActivo = true; });
    m.anilloMic.escribir(v.data(), v.data(), 10);
    s.render(m, 64);
    // Two blocks of 64 came before, so frame 128 is the first with the microphone on. The 10 new
    // frames sound at microphone level 0.8 and master 0.9; from 138 the empty ring gives silence.
    EXPECT_EQ(s.l[128], 0.5f * 0.8f * 0.9f);
    EXPECT_EQ(s.l[138], 0.0f);
}

TEST_F(SinDecks, CapturaDelMasterYDelMicrofono) {
    EXPECT_TRUE(m.terminarCaptura().empty()); // before any render
    // Source 7 is the master, 4 the microphone, and 1 the deck with that index, if there is one. A
    // capture that saw no block ends empty.
    m.empezarCaptura(7);
    EXPECT_TRUE(m.terminarCaptura().empty());

    // Master capture: the bus before master volume and limiter.
    m.candado.con([&] { m.limitador = true; });
    sonarPad(0, constante(1000, 1.5f, -1.5f));
    m.empezarCaptura(7);
    Salida s;
    s.render(m, 700);
    std::vector<float> c = m.terminarCaptura();
    ASSERT_EQ(c.size(), 1400u);
    EXPECT_EQ(c[0], 1.5f);
    EXPECT_EQ(c[1399], -1.5f);

    // Microphone capture: after the ring, before level and echo.
    m.candado.con([&] {
        m.micActivo = true;
        m.micVolumen = 0.25f;
        m.micEco = 0.5f;
        m.pads[0].posicion = -1;
    });
    // The ramp gives each frame its own value, so a shifted or repeated frame would show. It must
    // come back unscaled despite the level of 0.25.
    std::vector<float> v(512);
    for (int i = 0; i < 512; ++i)
        v[i] = static_cast<float>(i) / 512;
    m.empezarCaptura(4);
    m.anilloMic.escribir(v.data(), v.data(), 512);
    s.render(m, 512);
    c = m.terminarCaptura();
    ASSERT_EQ(c.size(), 1024u);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(c[2 * i], v[i]) << i;

    // With the channel off, a microphone capture is silence, not the last block heard.
    m.candado.con([&] { m.micActivo = false; });
    m.empezarCaptura(4);
    s.render(m, 512);
    c = m.terminarCaptura();
    ASSERT_EQ(c.size(), 1024u);
    EXPECT_EQ(*std::max_element(c.begin(), c.end()), 0.0f);
    EXPECT_EQ(*std::min_element(c.begin(), c.end()), 0.0f);

    // A new capture starts again from the beginning with the new source.
    m.empezarCaptura(7);
    s.render(m, 100);
    EXPECT_EQ(m.terminarCaptura().size(), 200u);
}

TEST_F(SinDecks, CapturaLimitadaADoceSegundos) {
    m.empezarCaptura(1); // no deck 1 here: the master
    std::vector<float> l(8192), r(8192);
    // In whole numbers 13 x 44100 / 8192 is 69, so 70 blocks or 573440 frames are rendered. The
    // capture stops at 12 x 44100 = 529200 frames, two entries each, and drops the rest.
    for (int i = 0; i < 13 * 44100 / 8192 + 1; ++i)
        m.render(l.data(), r.data(), 8192);
    EXPECT_EQ(m.terminarCaptura().size(), 2u * 529200);
}

TEST_F(SinDecks, BloqueMayorQueElMaximo) {
    // The -7 marks samples that were not written. A render covers at most 8192 frames, so a larger
    // request leaves the tail of the caller's buffers untouched.
    std::vector<float> l(9000, -7.0f), r(9000, -7.0f);
    m.render(l.data(), r.data(), 9000);
    EXPECT_EQ(l[8191], 0.0f);
    EXPECT_EQ(l[8192], -7.0f);
}

TEST(MezcladorRT, PreescuchaSinNadaEnCue) {
    struct Caso {
        ModoPreescucha modo;
        float mezcla, volumen;
    };
    const Caso casos[] = {
        {ModoPreescucha::apagado, 1, 1},
        {ModoPreescucha::dividido, 1, 0.5f},
        {ModoPreescucha::dividido, 0, 1},
        {ModoPreescucha::dispositivo, 0.5f, 0.8f},
    };
    for (const Caso& c : casos) {
        MezcladorRT x{{}};
        x.limitador = false;
        x.preescucha = c.modo;
        x.cueMezcla = c.mezcla;
        x.cueVolumen = c.volumen;
        // Dividing by 0.9 beforehand brings the master out at about 0.8 and 0.4.
        x.pads[0].instalar(constante(64, 0.8f / 0.9f, 0.4f / 0.9f), 1, false);
        x.pads[0].posicion = 0;
        x.samplerVolumen = 1;
        Salida s;
        s.render(x, 64);
        const float ml = 0.8f / 0.9f * 0.9f, mr = 0.4f / 0.9f * 0.9f;
        std::vector<float> al(64), ar(64);
        const int64_t enAnillo = x.anilloAuriculares.leer(al.data(), ar.data(), 64);
        switch (c.modo) {
        case ModoPreescucha::apagado:
            EXPECT_EQ(s.l[5], ml);
            EXPECT_EQ(s.r[5], mr);
            EXPECT_EQ(enAnillo, 0);
            break;
        case ModoPreescucha::dividido:
            // Nothing cued: the headphones (left) get the master share only.
            EXPECT_FLOAT_EQ(s.l[5], 0.5f * (ml + mr) * c.mezcla * c.volumen);
            // The right output is the master in mono, 0.5 x (0.8 + 0.4) = 0.6, untouched by the
            // headphone settings. With mix 1 and volume 0.5 the left then holds 0.3.
            EXPECT_EQ(s.r[5], 0.5f * (ml + mr));
            EXPECT_EQ(enAnillo, 0);
            break;
        case ModoPreescucha::dispositivo:
            // With a separate device the outputs keep the plain master and the headphones get
            // stereo through their ring: 0.8 x 0.5 x 0.8 = 0.32 on the left, 0.16 on the right.
            EXPECT_EQ(s.l[5], ml);
            EXPECT_EQ(enAnillo, 64);
            EXPECT_FLOAT_EQ(al[5], ml * 0.5f * 0.8f);
            EXPECT_FLOAT_EQ(ar[5], mr * 0.5f * 0.8f);
            break;
        }
    }
}

TEST_F(SinDecks, GrabacionDelMasterFinal) {
    sonarPad(0, constante(64, 0.5f, 0.25f));
    Salida s;
    s.render(m, 32);
    EXPECT_EQ(m.anilloGrabacion.totalEscrito(), 0);
    m.grabando = true;
    s.render(m, 32);
    std::vector<float> l(32), r(32);
    ASSERT_EQ(m.anilloGrabacion.leer(l.data(), r.data(), 32), 32);
    // The ring fills only once grabando is set, so its first frame is output frame 32. Equality
    // with the output puts the recording after master volume.
    EXPECT_EQ(l[0], s.l[32]);
    EXPECT_EQ(r[31], s.r[63]);
}

// Adds a constant or multiplies, and remembers the context it was given.
class EfectoPrueba : public EfectoAudio {
public:
    EfectoPrueba(float suma, float producto) : suma_(suma), producto_(producto) {}
    std::string_view nombre() const override { return "Prueba"; }
    std::string_view paquete() const override { return "Extra"; }
    // The effect reports itself inactive and the mixer still calls procesar, so doing nothing
    // while off is the effect's own task.
    bool activo() const override { return false; }
    void ponerActivo(bool) override {}
    float mezcla() const override { return 1; }
    void ponerMezcla(float) override {}
    float parametro() const override { return 0; }
    void ponerParametro(float) override {}
    void reiniciar() override {}
    void procesar(float* l, float* r, int n, const ContextoFX& ctx) override {
        visto = ctx;
        for (int k = 0; k < n; ++k) {
            l[k] = (l[k] + suma_) * producto_;
            r[k] = (r[k] + suma_) * producto_;
        }
    }
    ContextoFX visto{};

private:
    float suma_, producto_;
};

TEST_F(SinDecks, EfectosMaestrosEnOrdenAntesDelVolumen) {
    auto a = std::make_unique<EfectoPrueba>(0.25f, 1.0f);
    auto b = std::make_unique<EfectoPrueba>(0.0f, 2.0f);
    // The raw pointer stays usable after the move because the mixer then owns the effect.
    EfectoPrueba* pb = b.get();
    m.candado.con([&] {
        m.fxMaster[0] = std::move(a);
        m.fxMaster[1] = std::move(b);
        m.bpmMaster = 128;
        m.beatMaster = 3.5;
        m.tocandoMaster = true;
    });
    m.empezarCaptura(7);
    Salida s;
    s.render(m, 16);
    // From silence, slot 0 adds 0.25 and slot 1 doubles: (0 + 0.25) x 2 = 0.5. The opposite order
    // would give 0.25.
    EXPECT_EQ(s.l[0], 0.5f * 0.9f);
    EXPECT_EQ(pb->visto.bpm, 128);
    EXPECT_EQ(pb->visto.beat, 3.5);
    EXPECT_TRUE(pb->visto.tocando);
    EXPECT_EQ(pb->visto.sampleRate, 44100);
    EXPECT_EQ(m.terminarCaptura()[0], 0.0f); // the capture is taken before the effects
}

// A track of constant value on each channel (in 1/32768 units).
std::shared_ptr<const FuentePCM> continua(const std::string& nombre, int16_t l, int16_t r,
                                          int64_t frames = 2 * 44100) {
    return pruebas::fuentePrueba(nombre, frames, [=](int64_t) {
        return std::pair<int16_t, int16_t>{l, r};
    });
}

// Four decks of which the first two play constant tracks: deck 0 (0.5, 0.25) on the left
// side, deck 1 (0.25, 0.5) on the right; key lock off so that they play unchanged.
struct ConDecks : ::testing::Test {
    std::vector<std::shared_ptr<DeckRT>> decks;
    std::unique_ptr<MezcladorRT> m;

    ConDecks() {
        for (int i = 0; i < 4; ++i)
            decks.push_back(std::make_shared<DeckRT>(i + 1));
        m = std::make_unique<MezcladorRT>(decks);
        m->limitador = false;
        tocar(*decks[0], continua("d0", 16384, 8192));
        tocar(*decks[1], continua("d1", 8192, 16384));
    }
    static void tocar(DeckRT& d, std::shared_ptr<const FuentePCM> f) {
        // Deck settings go under the deck's own lock, not the mixer's.
        d.candado.con([&] {
            d.keyLock = false;
            d.cargar(std::move(f));
            d.reproducir();
        });
    }
};

TEST_F(ConDecks, FaderYCrossfaderPorDeck) {
    m->candado.con([&] {
        m->curva = CurvaCrossfader::lineal;
        m->crossfader = -0.5; // x = 0.25
        m->volumenes[1] = 0.5f;
    });
    m->empezarCaptura(7);
    Salida s;
    s.render(*m, 22050);
    // At x = 0.25 the left side gets 1 - 0.25 = 0.75 and the right 0.25, which the fader of deck 1
    // halves to 0.125. The left bus then settles at 0.375 + 0.03125 = 0.40625.
    EXPECT_EQ(decks[0]->ganFader, 0.75f);
    EXPECT_EQ(decks[1]->ganFader, 0.5f * 0.25f);
    EXPECT_EQ(decks[2]->ganFader, 0.75f); // left side, nothing loaded
    const std::vector<float> c = m->terminarCaptura();
    // The fader gains glide over 15 ms, then hold.
    EXPECT_NEAR(c[c.size() - 2], 0.5f * 0.75f + 0.25f * 0.125f, 1e-4f);
    EXPECT_NEAR(c[c.size() - 1], 0.25f * 0.75f + 0.5f * 0.125f, 1e-4f);
}

TEST_F(ConDecks, CuePrefaderEnModoDividido) {
    m->candado.con([&] {
        m->volumenes = {0, 0, 0, 0};
        m->cueActivo[0] = true;
        m->preescucha = ModoPreescucha::dividido;
        m->cueMezcla = 0;
        m->cueVolumen = 1;
    });
    // Each render lasts half a second, so gains settle before the last sample is read and all
    // three stay inside the two-second tracks.
    Salida s;
    s.render(*m, 22050);
    // Heard in the headphones (left) though its channel is closed; not in the master.
    EXPECT_FLOAT_EQ(s.l.back(), 0.5f * (0.5f + 0.25f));
    EXPECT_NEAR(s.r.back(), 0.0f, 1e-6f);

    // A cue of 1.2 is clipped to 1.0 on the headphone side.
    decks[0]->candado.con([&] { decks[0]->ganancia = 2.4f; });
    // Deck 0 now gives (1.2, 0.6) and deck 1 adds (0.25, 0.5), so the mono cue would be 0.5 x
    // (1.45 + 1.1) = 1.275 without the clip.
    m->candado.con([&] { m->cueActivo[1] = true; });
    s.render(*m, 22050);
    EXPECT_EQ(s.l.back(), 1.0f);

    // Switched off, the cue reaches neither the output nor the headphone ring.
    decks[0]->candado.con([&] { decks[0]->ganancia = 1; });
    m->candado.con([&] {
        m->preescucha = ModoPreescucha::apagado;
        m->volumenes = {1, 1, 1, 1};
        m->crossfader = -1;
    });
    s.render(*m, 22050);
    EXPECT_NEAR(s.l.back(), 0.5f * 0.9f, 1e-4f);
    EXPECT_EQ(m->anilloAuriculares.disponibles(), 0);
}

TEST_F(ConDecks, EscuchaPreviaSoloEnLosAuriculares) {
    m->candado.con([&] {
        m->volumenes = {0, 0, 0, 0};
        m->preescucha = ModoPreescucha::dispositivo;
        m->cueMezcla = 0;
        m->cueVolumen = 1;
        m->previewVolumen = 0.5f;
    });
    EXPECT_FALSE(m->preview->keyLock);
    EXPECT_EQ(m->preview->id, 9);
    tocar(*m->preview, continua("pre", 16384, 8192));
    Salida s;
    s.render(*m, 22050);
    std::vector<float> l(22050), r(22050);
    ASSERT_EQ(m->anilloAuriculares.leer(l.data(), r.data(), 22050), 22050);
    // The preview has its level from the very first frame, 0.5 x 0.5 = 0.25, while the deck faders
    // glide. Its ganFader of 0 keeps it out of the master.
    EXPECT_EQ(l[0], 0.5f * 0.5f);
    EXPECT_EQ(r[22049], 0.25f * 0.5f);
    EXPECT_EQ(m->preview->ganFader, 0.0f);
    EXPECT_NEAR(s.l.back(), 0.0f, 1e-4f); // the closed decks' faders glide to 0

    // Stopped, nothing of it reaches the cue.
    m->preview->candado.con([&] { m->preview->pausar(false); });
    // The read above emptied the ring, so the next l[0] belongs to this block and not to earlier
    // sound.
    s.render(*m, 512);
    ASSERT_EQ(m->anilloAuriculares.leer(l.data(), r.data(), 512), 512);
    EXPECT_EQ(l[0], 0.0f);
}

TEST_F(ConDecks, CapturaDeUnDeck) {
    m->candado.con([&] { m->volumenes[1] = 0; }); // the capture is pre-fader
    m->empezarCaptura(1);
    std::vector<float> l(8192), r(8192);
    for (int i = 0; i < 13 * 44100 / 8192 + 1; ++i)
        m->render(l.data(), r.data(), 8192);
    const std::vector<float> c = m->terminarCaptura();
    ASSERT_EQ(c.size(), 2u * 529200);
    // The fader of deck 1 is closed, yet the capture holds its track at full level. Silence
    // follows the end of the track, and the capture still runs on to its 12-second limit.
    EXPECT_EQ(c[0], 0.25f);
    EXPECT_EQ(c[1], 0.5f);
    EXPECT_EQ(c[2 * 44099 + 1], 0.5f);
    EXPECT_EQ(c[2 * 3 * 44100], 0.0f); // the two-second track has ended
}

TEST(MezcladorRT, TonoDelMicrofono) {
    MezcladorRT m{{}};
    m.micActivo = true;
    const int n = 16384;
    std::vector<float> seno(n);
    for (int i = 0; i < n; ++i)
        seno[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * i / 44100.0));
    const auto capturar = [&](double semitonos) {
        m.micPitch = semitonos;
        m.empezarCaptura(4);
        std::vector<float> l(512), r(512);
        for (int i = 0; i < n; i += 512) {
            m.anilloMic.escribir(&seno[i], &seno[i], 512);
            m.render(l.data(), r.data(), 512);
        }
        std::vector<float> c = m.terminarCaptura(), izquierda(n);
        for (int i = 0; i < n; ++i)
            izquierda[i] = c[2 * i];
        return izquierda;
    };
    EXPECT_EQ(capturar(0.04), seno); // below the threshold the ring is read directly
    if (!m.pitchMic->tieneUnidad()) GTEST_SKIP() << "sin unidad de tono";
    // The threshold lies between 0.04 and 0.06 semitones; above it the signal goes through the
    // pitch unit and no longer matches the input.
    EXPECT_NE(capturar(0.06), seno);
    const std::vector<float> octava = capturar(12);
    // Twelve semitones double 440 Hz to 880. The first 4096 frames are left out so that the start
    // of the shifted signal does not disturb the measurement.
    EXPECT_NEAR(pruebas::frecuenciaDominante(&octava[4096], n - 4096, 44100), 880, 5);
}

// An effect of the base that does some work per frame, so that it stays awake.
class Ganancia : public EfectoBase {
public:
    Ganancia() : EfectoBase(44100) {}

protected:
    void procesarHumedo(float* l, float* r, int n, Pulso) override {
        for (int k = 0; k < n; ++k) {
            l[k] *= 0.5f + 0.5f * p;
            r[k] *= 0.5f + 0.5f * p;
        }
    }
};

TEST(MezcladorRT, RenderSinAsignacionesNiBloqueos) {
    std::vector<std::shared_ptr<DeckRT>> decks;
    for (int i = 0; i < 4; ++i) {
        auto d = std::make_shared<DeckRT>(i + 1);
        d->cargar(pruebas::fuenteSeno("seno" + std::to_string(i), 3 * 44100, 220.0 * (i + 1)));
        d->keyLock = true;
        d->tempo = 1.04;
        for (auto& fx : d->fx) {
            fx = std::make_shared<Ganancia>();
            fx->ponerActivo(true);
        }
        d->reproducir();
        decks.push_back(std::move(d));
    }
    MezcladorRT m(decks);
    m.preescucha = ModoPreescucha::dividido;
    m.cueActivo = {true, false, true, false};
    m.micActivo = true;
    m.micEco = 0.5f;
    for (auto& fx : m.fxMaster) {
        fx = std::make_shared<Ganancia>();
        fx->ponerActivo(true);
    }
    for (PadRT& pad : m.pads) {
        pad.instalar(std::vector<float>(2 * 3000, 0.1f), 1, false);
        pad.posicion = 0;
    }
    m.preview->cargar(pruebas::fuenteSeno("preview", 44100, 330));
    m.preview->reproducir();
    m.grabando = true;
    m.empezarCaptura(0);

    std::vector<float> l(8192), r(8192), mic(8192, 0.1f);
    // Tracks, effects, pads and buffers are allocated before this point, so counting starts from a
    // finished setup.
    pruebas::reiniciarConteoRT();
    for (int b = 0; b < 200; ++b) {
        // The 200 blocks make 29 x 8192 + 171 x 512 = 325120 frames, over 7 seconds, so the
        // 3-second tracks and the 1-second preview also run out while being watched.
        const int n = b % 7 == 0 ? 8192 : 512;
        m.anilloMic.escribir(mic.data(), mic.data(), n); // the microphone tap's side
        // Everything the engine may move between blocks.
        m.candado.con([&] {
            m.crossfader = std::sin(b * 0.1);
            m.curva = todasLasCurvas[b % 4];
            m.micEcoTiempo = 0.1 + 0.01 * (b % 30);
            m.maestro = b % 2 ? 0.9f : 2.0f;
            m.pads[b % 12].posicion = 0;
        });
        // Runs through -2 to 2 semitones and passes 0 every fifth block, so the direct read of the
        // ring is exercised as well.
        m.micPitch = (b % 5) - 2.0;
        for (auto& d : decks)
            d->candado.con([&] { d->tempo = 1.0 + 0.002 * (b % 20); });
        {
            // Only calls made while the mark lives are counted, so its scope holds nothing but the
            // render. The locks above and the capture changes below stay outside.
            MarcaHiloRT rt;
            m.render(l.data(), r.data(), n);
        }
        // Blocks up to 120 render with a capture of source 0, block 121 with none, and the later
        // ones with a microphone capture.
        if (b == 120) (void)m.terminarCaptura();
        if (b == 121) m.empezarCaptura(4);
    }
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_EQ(pruebas::conteoRT().bloqueos, 0);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
