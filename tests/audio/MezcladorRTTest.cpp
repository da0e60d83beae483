#include "audio/MezcladorRT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tarvela {
namespace {

// Renders in blocks and keeps what came out of the two outputs.
struct Salida {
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
    EXPECT_EQ(m.tomarPicoMaestro(), 0.0f);
    EXPECT_EQ(m.reduccionLimitador.load(), 0.0f);

    s.render(m, 36);
    float nada[1];
    m.render(nada, nada, 0); // no frames: only decays the peak
    EXPECT_EQ(m.tomarPicoMaestro(), 0.5f * 0.9f * 0.999f);

    // The limiter on, a loud pad: the reduction is reported.
    m.candado.con([&] { m.limitador = true; });
    sonarPad(0, constante(512, 2.0f, 2.0f));
    s.render(m, 512);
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
    entrada[0] = 1.0f;
    Salida s;
    for (std::size_t i = 0; i < entrada.size(); i += 512) {
        m.anilloMic.escribir(&entrada[i], &ceros[i], 512);
        s.render(m, 512);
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
    s.render(m, 64);
    EXPECT_EQ(m.anilloMic.disponibles(), 0);
    EXPECT_EQ(s.l[0], 0.0f);

    // Turned on later, only what arrives from then on is heard.
    m.anilloMic.escribir(v.data(), v.data(), 300);
    s.render(m, 64);
    m.candado.con([&] { m.micActivo = true; });
    m.anilloMic.escribir(v.data(), v.data(), 10);
    s.render(m, 64);
    EXPECT_EQ(s.l[128], 0.5f * 0.8f * 0.9f);
    EXPECT_EQ(s.l[138], 0.0f);
}

TEST_F(SinDecks, CapturaDelMasterYDelMicrofono) {
    EXPECT_TRUE(m.terminarCaptura().empty()); // before any render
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

    // A new capture starts again from the beginning with the new source.
    m.empezarCaptura(7);
    s.render(m, 100);
    EXPECT_EQ(m.terminarCaptura().size(), 200u);
}

TEST_F(SinDecks, CapturaLimitadaADoceSegundos) {
    m.empezarCaptura(1); // no deck 1 here: the master
    std::vector<float> l(8192), r(8192);
    for (int i = 0; i < 13 * 44100 / 8192 + 1; ++i)
        m.render(l.data(), r.data(), 8192);
    EXPECT_EQ(m.terminarCaptura().size(), 2u * 529200);
}

TEST_F(SinDecks, BloqueMayorQueElMaximo) {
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
            EXPECT_EQ(s.r[5], 0.5f * (ml + mr));
            EXPECT_EQ(enAnillo, 0);
            break;
        case ModoPreescucha::dispositivo:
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
    EXPECT_EQ(l[0], s.l[32]);
    EXPECT_EQ(r[31], s.r[63]);
}

// Adds a constant or multiplies, and remembers the context it was given.
class EfectoPrueba : public EfectoAudio {
public:
    EfectoPrueba(float suma, float producto) : suma_(suma), producto_(producto) {}
    std::string_view nombre() const override { return "Prueba"; }
    std::string_view paquete() const override { return "Extra"; }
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
    EXPECT_EQ(s.l[0], 0.5f * 0.9f);
    EXPECT_EQ(pb->visto.bpm, 128);
    EXPECT_EQ(pb->visto.beat, 3.5);
    EXPECT_TRUE(pb->visto.tocando);
    EXPECT_EQ(pb->visto.sampleRate, 44100);
    EXPECT_EQ(m.terminarCaptura()[0], 0.0f); // the capture is taken before the effects
}

} // namespace
} // namespace tarvela
