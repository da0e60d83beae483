#include "ImagenPrueba.h"

#include "video/ProcesadorVisual.h"
#include "video/Superposiciones.h"
#include "video/UtilVideo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela::pruebas {
namespace TARVELA_PRUEBA_ID {

constexpr double nada = std::numeric_limits<double>::quiet_NaN();
const Tamano T{40, 24};

// An opaque picture with detail everywhere, of the frame's size; `comoClip` marks it known to
// be opaque, as a clip's decoded frame is.
Imagen ruido(Tamano t = T, int semilla = 0, bool comoClip = false) {
    const int w = int(t.ancho), h = int(t.alto);
    std::vector<P> v;
    for (int k = 0; k < w * h; ++k) {
        const auto c = [&](int i) {
            return uint8_t(UtilVideo::hash(int64_t(4 * k + i + semilla)) * 256);
        };
        v.push_back(rgba(c(0), c(1), c(2), 255));
    }
    return imagenDe(w, h, v, 0, 0, comoClip);
}

Imagen uniforme(P p, Tamano t = T) {
    return imagenDe(int(t.ancho), int(t.alto), std::vector<P>(std::size_t(t.ancho * t.alto), p));
}

NivelesAudio niveles(int cuadro, bool golpe = false) {
    NivelesAudio n;
    for (std::size_t i = 0; i < n.espectro.size(); ++i)
        n.espectro[i] = float(0.5 + 0.45 * std::sin(0.9 * cuadro + 0.4 * double(i)));
    n.graves = n.espectro[3];
    n.medios = n.espectro[14];
    n.agudos = n.espectro[26];
    n.golpe = golpe;
    return n;
}

TEST(ProcesadorVisual, NombresExactosDeLosEfectos) {
    EXPECT_EQ(desdeValorCrudo<EfectoVisual>(std::string_view("Echo AV")), EfectoVisual::echoAV);
    EXPECT_EQ(desdeValorCrudo<EfectoVisual>(std::string_view("echo av")), std::nullopt);
    EXPECT_EQ(desdeValorCrudo<EfectoVisual>(std::string_view("RGB offset")),
              EfectoVisual::rgbOffset);
    EXPECT_EQ(ValoresCrudos<EfectoVisual>::casos.size(), 16u);
}

// A clip's frame of the frame's size is used as it is (no copy, no black underneath): every
// effect, the feedback ones over several frames, gives the same pixels as from the same
// picture not known to be opaque, rendered on one thread and in bands on three.
TEST(ProcesadorVisual, UnCuadroDeClipDaLosMismosPixeles) {
    const Imagen clip = ruido(T, 7, true), igual = ruido(T, 7);
    EXPECT_EQ(Superposiciones::ajustar(clip, T, false), clip);
    for (int hilos : {1, 3}) {
        ContextoRender ctx(hilos);
        for (EfectoVisual ef : ValoresCrudos<EfectoVisual>::casos) {
            SCOPED_TRACE(std::string(valorCrudo(ef)) + ", hilos " + std::to_string(hilos));
            ProcesadorVisual a(&ctx), b(&ctx);
            for (int k = 0; k < 4; ++k) {
                const double beat = 0.37 * k, t = 1 + k / 30.0;
                const Imagen ia = a.aplicar(Superposiciones::ajustar(clip, T, false), ef, 1, 0.6,
                                            beat, niveles(k, k == 1), t, T);
                const Imagen ib = b.aplicar(Superposiciones::ajustar(igual, T, false), ef, 1, 0.6,
                                            beat, niveles(k, k == 1), t, T);
                ASSERT_EQ(render(ctx, ia, 0, 0, 40, 24), render(ctx, ib, 0, 0, 40, 24)) << k;
            }
        }
    }
}

TEST(ProcesadorVisual, CantidadCeroOCuadroVacioDevuelvenLaMismaImagen) {
    const Imagen i = ruido();
    for (EfectoVisual ef : ValoresCrudos<EfectoVisual>::casos) {
        SCOPED_TRACE(valorCrudo(ef));
        ProcesadorVisual p;
        for (double c : {0.0, -0.5, nada})
            EXPECT_EQ(p.aplicar(i, ef, c, 0.5, 2.1, niveles(0, true), 1, T), i);
        for (Tamano t : {Tamano{0, 0}, Tamano{0, 24}, Tamano{40, -1}, Tamano{nada, 24}})
            EXPECT_EQ(p.aplicar(i, ef, 1, 0.5, 2.1, niveles(0, true), 1, t), i);
        // Nothing was made: no blobs, no feedback.
        EXPECT_TRUE(p.manchas().empty());
    }
}

// Invert with the parameter 0 (no hue turn) shows the pulse in its gain: the inverted grey
// (155) times 1 + 0.25·pulse.
TEST(ProcesadorVisual, PulsoDelBeatYDeLosGolpes) {
    ContextoRender ctx(1);
    const Imagen g = uniforme(gris(100));
    const auto invert = [&](ProcesadorVisual& p, double beat, double t, bool golpe = false) {
        NivelesAudio n;
        n.golpe = golpe;
        return render(ctx, p.aplicar(g, EfectoVisual::invert, 1, 0, beat, n, t, T), 5, 5, 1, 1)
            .p[0]
            .r;
    };
    const auto esperado = [](double pulso) {
        return uint8_t(std::floor(155 * (1 + 0.25 * pulso) + 0.5));
    };
    {
        ProcesadorVisual p;
        EXPECT_EQ(invert(p, 3.0, 0), esperado(1)); // on the beat
    }
    {
        ProcesadorVisual p;
        EXPECT_EQ(invert(p, 3.5, 0), esperado(std::exp(-2.5))); // half a beat later
        EXPECT_EQ(invert(p, nada, 0), esperado(1));             // no beat position: 1
        EXPECT_EQ(invert(p, 3.5, 10, true), esperado(1));       // a hit
        EXPECT_EQ(invert(p, 3.5, 10.1), esperado(std::exp(-1.0)));
        // A clock that went back does not raise the pulse above 1.
        EXPECT_EQ(invert(p, 3.5, 9), esperado(1));
    }
}

TEST(ProcesadorVisual, GolpesPorCrucesDeBeatYNoPorSaltos) {
    ProcesadorVisual p;
    const Imagen i = ruido();
    struct Paso {
        double beat;
        bool golpe;
        double t;
        double ultimoGolpe; // after the call
    };
    const Paso pasos[] = {
        {0.9, false, 1, -10}, // first call: no previous position
        {1.1, false, 2, 2},   // a beat boundary crossed by playing
        {1.5, false, 3, 2},   // within the beat
        {5.3, false, 4, 2},   // a seek of several beats
        {6.05, false, 5, 5},  // the next boundary played through
        {5.95, false, 6, 6},  // back over a boundary (playing backwards)
        {nada, false, 7, 6},  // no position: only the level trigger counts
        {7.2, false, 8, 6},   // previous position unknown
        {7.3, true, 9, 9},    // the trigger of the levels
    };
    for (const Paso& s : pasos) {
        SCOPED_TRACE(s.t);
        NivelesAudio n;
        n.golpe = s.golpe;
        // The tracking runs also at amount 0.
        EXPECT_EQ(p.aplicar(i, EfectoVisual::splash, 0, 0.5, s.beat, n, s.t, T), i);
        EXPECT_EQ(p.ultimoGolpe(), s.ultimoGolpe);
    }
}

TEST(ProcesadorVisual, BandasConPicoQueCaeConElTiempo) {
    ProcesadorVisual p;
    const Imagen i = ruido();
    NivelesAudio n;
    n.espectro[0] = 1;
    n.espectro[1] = 0.5;
    n.espectro[2] = std::nanf("");
    n.espectro[31] = 2;
    const NivelesAudio silencio;
    p.aplicar(i, EfectoVisual::gridEQ, 0, 0.5, 0, n, 0, T);
    EXPECT_EQ(p.bandas()[0], 1);
    EXPECT_EQ(p.bandas()[1], 0.5);
    EXPECT_EQ(p.bandas()[2], 0);  // not a number counts as 0
    EXPECT_EQ(p.bandas()[31], 1); // limited to 1
    p.aplicar(i, EfectoVisual::gridEQ, 0, 0.5, 0, silencio, 0.1, T);
    EXPECT_NEAR(p.bandas()[0], std::exp(-0.5), 1e-12);
    EXPECT_NEAR(p.bandas()[1], 0.5 * std::exp(-0.5), 1e-12);
    p.aplicar(i, EfectoVisual::gridEQ, 0, 0.5, 0, silencio, 1.1, T); // a step of 1 s counts 0.2
    EXPECT_NEAR(p.bandas()[0], std::exp(-1.5), 1e-12);
    p.aplicar(i, EfectoVisual::gridEQ, 0, 0.5, 0, silencio, 0.5, T); // back in time: no fall
    EXPECT_NEAR(p.bandas()[0], std::exp(-1.5), 1e-12);
    p.aplicar(i, EfectoVisual::gridEQ, 0, 0.5, 0, silencio, nada, T);
    p.aplicar(i, EfectoVisual::gridEQ, 0, 0.5, 0, silencio, 3, T); // after an unknown time
    EXPECT_NEAR(p.bandas()[0], std::exp(-1.665), 1e-12);
    // A short spectrum: the missing bands are 0 and fall.
    NivelesAudio corto;
    corto.espectro = {0.25f};
    p.aplicar(i, EfectoVisual::gridEQ, 0, 0.5, 0, corto, 3.2, T);
    EXPECT_EQ(p.bandas()[0], 0.25);
    EXPECT_NEAR(p.bandas()[1], 0.5 * std::exp(-1.665 - 1), 1e-12);
    p.reiniciar();
    for (double b : p.bandas())
        EXPECT_EQ(b, 0);
}

// The amount dissolves from the untouched picture towards the effect (values as floats: the
// effect may leave 0…1 before the mix).
TEST(ProcesadorVisual, CantidadFundeConLaImagenIntacta) {
    ContextoRender ctx(1);
    const Imagen i = ruido();
    const auto con = [&](double c) {
        ProcesadorVisual p;
        return renderFlotante(ctx, p.aplicar(i, EfectoVisual::invert, c, 0.3, 2.5, {}, 0, T), 0, 0,
                              40, 24);
    };
    const std::vector<float> original = renderFlotante(ctx, i, 0, 0, 40, 24), lleno = con(1),
                             medio = con(0.5);
    EXPECT_EQ(con(7), lleno);
    for (std::size_t k = 0; k < original.size(); ++k)
        EXPECT_NEAR(medio[k], (original[k] + lleno[k]) / 2, 1e-6) << k;
    // The result never reaches beyond the frame.
    ProcesadorVisual p;
    EXPECT_EQ(p.aplicar(i, EfectoVisual::kaleidoscope, 0.5, 0.3, 2.5, {}, 0, T).extension(),
              Rectangulo::de(0, 0, 40, 24));
}

// Every effect, over a few frames with beats, hits and moving levels: the same pixels on one
// thread and on three, and something of the picture in every frame.
TEST(ProcesadorVisual, CadaEfectoIgualEnUnoYVariosHilos) {
    const Imagen a = ruido(T, 1), b = ruido(T, 2);
    for (EfectoVisual ef : ValoresCrudos<EfectoVisual>::casos) {
        SCOPED_TRACE(valorCrudo(ef));
        ContextoRender uno(1), tres(3);
        ProcesadorVisual p1(&uno), p3(&tres);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const Imagen f = k % 2 ? a : b;
            const double beat = 2.7 + 0.2 * k, t = 5 + k / 30.0;
            const NivelesAudio n = niveles(k, k == 3);
            const Imagen r1 = p1.aplicar(f, ef, 0.8, 0.1 + 0.17 * k, beat, n, t, T);
            const Imagen r3 = p3.aplicar(f, ef, 0.8, 0.1 + 0.17 * k, beat, n, t, T);
            EXPECT_EQ(r1.extension(), Rectangulo::de(0, 0, 40, 24));
            const Pixeles x1 = render(uno, r1, 0, 0, 40, 24);
            EXPECT_EQ(render(tres, r3, 0, 0, 40, 24), x1);
            EXPECT_NE(x1.en(3, 3), transparente);
        }
    }
}

// Without a render context of its own, a processor makes one for its feedback pictures.
TEST(ProcesadorVisual, SinContextoHaceElSuyo) {
    ContextoRender ctx(2);
    ProcesadorVisual propio, prestado(&ctx);
    const Imagen a = ruido(T, 1), b = ruido(T, 2);
    for (int k = 0; k < 3; ++k) {
        const Imagen f = k % 2 ? a : b;
        const Imagen x = propio.aplicar(f, EfectoVisual::echoAV, 1, 0.5, k, {}, k, T);
        const Imagen y = prestado.aplicar(f, EfectoVisual::echoAV, 1, 0.5, k, {}, k, T);
        EXPECT_EQ(render(ctx, x, 0, 0, 40, 24), render(ctx, y, 0, 0, 40, 24));
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela::pruebas
