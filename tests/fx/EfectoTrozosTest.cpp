#include "fx/EfectoTrozos.h"

#include "RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::Estereo;
using pruebas::renderizar;

// Declares no recording: the slice base records while asleep all the same.
constexpr DescripcionFX descripcionPrueba{"Trozos", "Extra", false, 5, false};
constexpr double bps = 120 / (60.0 * 44100); // beats per frame at 120 bpm

// A slice effect that records when slices begin and lets each test act on them.
class Trozos : public EfectoTrozos {
public:
    Trozos() : EfectoTrozos(44100, descripcionPrueba) { llamadas.reserve(64); }

    struct Llamada {
        int64_t frame, indice;
        double muestras;
    };
    std::vector<Llamada> llamadas;
    int64_t frame = 0; // frames played since creation, counted by the gate
    std::function<void(Trozos&, int64_t)> alTrozo;

    FXCinta& laCinta() { return cinta; }
    void ponerGanancia(float g) { gTrozo = g; }

protected:
    void nuevoTrozo(int64_t indice, double muestras) override {
        llamadas.push_back({frame, indice, muestras});
        if (alTrozo) alTrozo(*this, indice);
    }
    float puerta(float) override {
        ++frame;
        return 1;
    }
};

TEST(EfectoTrozos, SinMoverLaCabezaDejaPasarLaEntrada) {
    Trozos t;
    t.ponerActivo(true);
    Estereo s(20000), original(0);
    for (int i = 0; i < s.frames(); ++i) {
        s.l[i] = std::sin(i * 0.01f);
        s.r[i] = std::cos(i * 0.013f);
    }
    original = s;
    renderizar(t, s, 120, 0.3, 333);
    for (int i = 441; i < s.frames(); ++i) {
        ASSERT_EQ(s.l[i], original.l[i]) << i;
        ASSERT_EQ(s.r[i], original.r[i]) << i;
    }
}

// Quarter-beat slices at 120 bpm begin every 5512.5 frames. The grid is shifted by 0.3
// frame so that no boundary falls on a whole frame: slice k begins on frame
// ceil(5512.5 k + 0.3), inside a 512-frame call when it does not start one.
TEST(EfectoTrozos, TrozosConsecutivosEnSuFrame) {
    Trozos t;
    t.ponerActivo(true);
    Estereo s(30000);
    renderizar(t, s, 120, -0.3 * bps, 512);
    const int64_t frames[] = {0, 1, 5513, 11026, 16538, 22051, 27563};
    ASSERT_EQ(t.llamadas.size(), std::size(frames));
    for (size_t i = 0; i < std::size(frames); ++i) {
        EXPECT_EQ(t.llamadas[i].frame, frames[i]) << i;
        EXPECT_EQ(t.llamadas[i].indice, static_cast<int64_t>(i) - 1) << i;
        EXPECT_EQ(t.llamadas[i].muestras, 5512.5) << i;
    }
}

TEST(EfectoTrozos, AlActivarAnunciaElTrozoEnCursoYSigueLosSaltos) {
    Trozos t;
    t.ponerActivo(true);
    Estereo s(512);
    renderizar(t, s, 120, 3.05, 512);
    ASSERT_EQ(t.llamadas.size(), 1u);
    EXPECT_EQ(t.llamadas[0].frame, 0);
    EXPECT_EQ(t.llamadas[0].indice, 12); // slice 12 began at beat 3
    // The position goes back two beats: eight quarter-beat slices.
    renderizar(t, s, 120, 3.05 + 512 * bps - 2, 512);
    ASSERT_EQ(t.llamadas.size(), 2u);
    EXPECT_EQ(t.llamadas[1].frame, 512);
    EXPECT_EQ(t.llamadas[1].indice, 4);
    // Switched off and on again, the current slice is announced once more.
    t.ponerActivo(false);
    renderizar(t, s, 120, 1.1, 512);
    ASSERT_TRUE(t.dormido());
    t.ponerActivo(true);
    renderizar(t, s, 120, 1.1, 512);
    ASSERT_EQ(t.llamadas.size(), 3u);
    EXPECT_EQ(t.llamadas[2].indice, 4);
}

// Asleep, the tape keeps recording; switched on after 10 s it reaches back 260096 frames,
// and a head further back reads the oldest frame the tape keeps.
TEST(EfectoTrozos, LaCintaGrabaDormidaYGuardaCasiSeisSegundos) {
    Trozos t;
    constexpr int diez = 441000;
    Estereo s(diez);
    for (int i = 0; i < diez; ++i)
        s.l[i] = s.r[i] = static_cast<float>(i);
    renderizar(t, s, 120, 0, 4096);
    EXPECT_EQ(s.l[diez - 1], diez - 1); // untouched while asleep
    FXCinta& c = t.laCinta();
    ASSERT_EQ(c.w, diez);
    EXPECT_EQ(c.muestra(diez - 1 - 260096).l, diez - 1 - 260096);
    EXPECT_EQ(c.muestra(diez - 1 - 300000).l, diez - 1 - 260096);

    t.alTrozo = [](Trozos& e, int64_t) {
        e.laCinta().saltar(300000, 0); // hold a frame beyond the tape
        e.laCinta().fundido = 0;
    };
    t.ponerActivo(true);
    Estereo d(2000);
    for (int i = 0; i < d.frames(); ++i)
        d.l[i] = d.r[i] = static_cast<float>(diez + i);
    renderizar(t, d, 120, 0.1, 512);
    ASSERT_EQ(t.llamadas.size(), 1u);
    // The held position is out of reach, so every read gives the oldest kept frame.
    for (int i = 441; i < d.frames(); ++i)
        ASSERT_EQ(d.l[i], diez + i - 260096) << i;
}

// A slice silenced by its gain fades with a 1.5 ms time constant instead of cutting.
TEST(EfectoTrozos, GananciaCeroFundeEnUnMilisegundoYMedio) {
    Trozos t;
    t.alTrozo = [](Trozos& e, int64_t k) { e.ponerGanancia(k == 1 ? 0.0f : 1.0f); };
    t.ponerActivo(true);
    Estereo s(11025, 1, 1);
    renderizar(t, s, 120, 0, 512);
    // Slice 1 begins at frame 5513 (beat 0.25 falls at 5512.5).
    EXPECT_EQ(s.l[5512], 1);
    EXPECT_GT(s.l[5513], 0.98f);
    EXPECT_NEAR(s.l[5513 + 66], std::exp(-67 / 66.15), 0.01);
    EXPECT_LT(s.l[5513 + 1000], 1e-6f);
}

} // namespace
} // namespace tarvela
