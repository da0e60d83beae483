#include "soporteOndas.h"
#include "ui/controls/RelojPantalla.h"
#include "ui/decks/VistaOnda.h"
#include "ui/decks/coloresOnda.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

// 20 s at 120 BPM, silent but for a full peak at 1.10 s and a half one at 1.20 s.
Deck& conPicos(MotorPrueba& m) {
    return cargarOnda(m, 0, 120, 20, [](Analisis& a) {
        a.picos.assign(a.picos.size(), 0);
        a.picos[110] = 255;
        a.picos[120] = 128;
    });
}

// The close-up's pixels as worked out by hand for the deck above at 1.125 s, a view 48
// long and 10 across at zoom 0.25 s: 192 pixels a second, so that a column lasts 1/64 s
// (1.5625 peaks) at both ratios and the window starts on a column's edge. Column F takes the
// peaks trunc(1.5625 (64 + F)) … ceil(1.5625 (65 + F)) − 1: the full peak falls in columns
// 6 and 7, the half one in 12 and 13. Rows are given on screen, from the top; `vertical`
// lays time upwards from the bottom row.
std::vector<uint32_t> esperado(int k, bool vertical) {
    const int T = 48 * k, X = 10 * k, P = 3 * k, B = 2 * k;
    const auto& rgba = coloresOnda::rgbaNivel();
    struct Barra {
        int desde, hasta; // rows across, inclusive
        uint32_t palabra;
    };
    // Across the axis, counted as the drawing counts them (it puts an image's row 0 at the
    // bottom, so on screen row r lies X − 1 − r from the top): k = 1: silence 4…5, the full
    // peak 0…9, the half one (level 13) 3…6; k = 2: 9…10, 1…18 and 5…14.
    const Barra silencio = k == 1 ? Barra{4, 5, rgba[0]} : Barra{9, 10, rgba[0]};
    const Barra lleno = k == 1 ? Barra{0, 9, rgba[23]} : Barra{1, 18, rgba[23]};
    const Barra medio = k == 1 ? Barra{3, 6, rgba[13]} : Barra{5, 14, rgba[13]};
    std::vector<uint32_t> buf(size_t(T * X), 0);
    for (int F = 0; F * P < T; ++F) {
        Barra b = F == 6 || F == 7 ? lleno : F == 12 || F == 13 ? medio : silencio;
        for (int t = F * P; t < F * P + B; ++t)
            for (int r = b.desde; r <= b.hasta; ++r) {
                const int fila = vertical ? T - 1 - t : X - 1 - r;
                const int col = vertical ? r : t;
                buf[size_t(fila * (vertical ? X : T) + col)] = b.palabra;
            }
    }
    return buf;
}

// The first word that differs, or none.
std::optional<size_t> diferencia(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return a.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return i;
    return std::nullopt;
}

TEST(VistaOndaDetalle, BufferPalabraAPalabraAEscalasUnoYDosDesplazandoColumnasEnteras) {
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& d = conPicos(m);
    for (bool vertical : {false, true}) {
        VistaOnda v(reloj);
        v.ponerTipo(vertical ? VistaOnda::Tipo::vertical : VistaOnda::Tipo::detalle);
        v.ponerDeck(&d);
        v.ponerZoom(0.25);
        v.resize(vertical ? QSize(10, 48) : QSize(48, 10));
        for (int k : {1, 2}) {
            d.buscar(1.125);
            pintar(v, k);
            const std::vector<uint32_t> buf = v.bufOnda();
            EXPECT_EQ(v.tamanoBuf(), vertical ? QSize(10 * k, 48 * k) : QSize(48 * k, 10 * k));
            std::vector<uint32_t> rgba(buf.size());
            for (size_t i = 0; i < buf.size(); ++i)
                rgba[i] = coloresOnda::deNativa(buf[i]);
            EXPECT_EQ(diferencia(rgba, esperado(k, vertical)), std::nullopt)
                << "at k = " << k << (vertical ? ", upright" : "");

            // One column's duration later every word has moved one pitch towards the start.
            d.buscar(1.125 + 1.0 / 64);
            pintar(v, k);
            const int T = 48 * k, X = 10 * k, P = 3 * k;
            int distintas = 0;
            for (int t = 0; t + P < T; ++t)
                for (int r = 0; r < X; ++r) {
                    const auto w = [&](const std::vector<uint32_t>& b, int tt) {
                        return vertical ? b[size_t((T - 1 - tt) * X + r)] : b[size_t(r * T + tt)];
                    };
                    distintas += w(v.bufOnda(), t) != w(buf, t + P);
                }
            EXPECT_EQ(distintas, 0) << "at k = " << k << (vertical ? ", upright" : "");
        }
    }
}

// The bar of the full peak and a cue at its time (1.1 s) meet on screen: upright, time runs
// upwards from the bottom for the bars as for the markers.
TEST(VistaOndaDetalle, VerticalConElTiempoMasTempranoAbajoComoLasMarcas) {
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& d = conPicos(m);
    d.buscar(1.125);
    d.ponerCue(1.1);
    VistaOnda v(reloj);
    v.ponerTipo(VistaOnda::Tipo::vertical);
    v.ponerDeck(&d);
    v.ponerZoom(0.25);
    v.resize(10, 48);
    for (qreal k : {1.0, 2.0}) {
        const QImage img = pintar(v, k);
        // The cue line lies 48 − 0.1 × 192 = 28.8 from the top: its rows 27.8 … 29.8.
        EXPECT_TRUE(cerca(en(img, 8, 28.5), Color::naranja)) << k;
        EXPECT_TRUE(cerca(en(img, 8, 31), fondoOnda)) << k;
        // The bar: in the image's rows 48k − 1 − t for t along the axis, columns 6 and 7 of
        // the time axis (3k apart) from the bottom.
        const int T = 48 * int(k), P = 3 * int(k);
        const uint32_t rojo = coloresOnda::nativa(coloresOnda::rgbaNivel()[23]);
        for (int t : {6 * P, 7 * P + 1})
            EXPECT_EQ(v.bufOnda()[size_t((T - 1 - t) * 10 * int(k) + 1)], rojo) << k << " " << t;
        EXPECT_EQ(v.bufOnda()[size_t((T - 1 - 5 * P) * 10 * int(k) + 1)], 0u) << k;
    }
    d.ponerCue(0);
    const QImage img = pintar(v, 2);
    guardar(img, "vertical-picos", "ondas");
}

// Probes of one frame: the playhead at the middle, the loop band, a full beat line against
// the ticks of the other beats, a cue flag 10 outside the start shown and one 20 outside
// not, at ratios 1 and 2; the band scheme's colours in the buffer.
TEST(VistaOndaDetalle, DibujaCabezalLoopBeatsBanderasYDistintivo) {
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& d = cargarOnda(m, 2, 120, 20, [](Analisis& a) {
        a.picos.assign(a.picos.size(), 0);
        for (size_t i = 0; i < a.picos.size(); ++i) // only the lowest band
            a.bandas[4 * i] = 100,
                         a.bandas[4 * i + 1] = a.bandas[4 * i + 2] = a.bandas[4 * i + 3] = 0;
    });
    d.buscar(10);
    d.ponerLoop(11, 2); // 11 … 12 s
    VistaOnda v(reloj);
    v.ponerDeck(&d);
    v.ponerNumero("3");
    v.resize(400, 100); // zoom 8: 50 a second, from 6 s; beats every 25, bars of 4 beats

    const auto probar = [&](const char* que) {
        for (qreal k : {1.0, 2.0}) {
            const QImage img = pintar(v, k);
            EXPECT_TRUE(cerca(en(img, 199.5, 25), Color::blanco)) << que << k;
            EXPECT_TRUE(
                cerca(en(img, 275.5, 25), sobre(fondoOnda, Color::rgb(0.2, 0.9, 0.3), 0.18)))
                << que << k;
            EXPECT_TRUE(cerca(en(img, 100.5, 25), sobre(fondoOnda, Color::blanco, 0.38)))
                << que << k;
            EXPECT_TRUE(cerca(en(img, 125.5, 5), sobre(fondoOnda, Color::blanco, 0.6))) << que << k;
            EXPECT_TRUE(cerca(en(img, 125.5, 95), sobre(fondoOnda, Color::blanco, 0.6)))
                << que << k;
            EXPECT_TRUE(cerca(en(img, 125.5, 25), fondoOnda)) << que << k;
            int deDeck = 0;
            for (qreal y = 2; y < 14; y += 0.5)
                for (qreal x = 4; x < 12; x += 0.5)
                    deDeck += cerca(en(img, x, y), Color::deckC, 24);
            EXPECT_GT(deDeck, 4) << que << k;
        }
    };
    d.ponerCue(5.8); // 10 before the start edge: the flag reaches into the view
    probar("cue 10 outside");
    for (qreal k : {1.0, 2.0}) {
        const QImage img = pintar(v, k);
        EXPECT_TRUE(cerca(en(img, 2.5, 6), Color::naranja)) << k;
        guardar(img, "detalle-bandas-cue-fuera", "ondas");
    }
    d.ponerCue(5.6); // 20 before: none of it
    probar("cue 20 outside");
    for (qreal k : {1.0, 2.0})
        EXPECT_TRUE(cerca(en(pintar(v, k), 2.5, 6), fondoOnda)) << k;

    // The band scheme: silence of the lowest band only is a red bar.
    ponerEsquema(m.motor(), ColorOnda::frecuencia);
    pintar(v, 1);
    const uint32_t rojo = coloresOnda::nativa(coloresOnda::rgba(1, 0.18, 0.15));
    EXPECT_EQ(v.bufOnda()[size_t(50 * 400 + 1)], rojo);
}

// A window so wide that 800 beats fall in it: only the first 512 beats from its start are
// looked at, and 400 of those lie before the track's start. At zoom 400 on a view 400 wide
// a second is a point, the track's start at 200: marks up to 255.5 (beat 111), none after.
TEST(VistaOndaDetalle, ComoMucho512BeatsPorCuadro) {
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& d = cargarOnda(m, 0, 120, 20);
    VistaOnda v(reloj);
    v.ponerDeck(&d);
    v.ponerZoom(400);
    v.resize(400, 100);
    for (qreal k : {1.0, 2.0}) {
        const QImage img = pintar(v, k);
        int marcas = 0;
        for (qreal x = 202.5; x < 255; x += 1)
            marcas += !cerca(en(img, x, 5), fondoOnda);
        EXPECT_EQ(marcas, 53) << k;
        for (qreal x : {150.5, 258.5, 300.5, 399.5})
            EXPECT_TRUE(cerca(en(img, x, 5), fondoOnda)) << k << " " << x;
    }
}

// Nothing to show, a grid without tempo, or a zoom of no use: the background (and the
// playhead where it has a place), no division by zero, no crash.
TEST(VistaOndaDetalle, VacioCargandoSinTempoYZoomsInutilesDibujanSinRiesgo) {
    RelojPantalla reloj;
    MotorPrueba m;
    Deck& vacio = m->deck(1);
    m.analisis = analisisRecto(0, 0, 20);
    Deck& sinTempo = m.cargar(3, pistaSeno("sinTempo", 20));
    ASSERT_EQ(sinTempo.bpm(), 0);
    sinTempo.buscar(10);
    sinTempo.ponerSlicer(true);
    Deck& d = cargarOnda(m, 0, 120, 20);
    d.buscar(10);
    d.ponerLoop(10, 4);
    Deck& cargando = m->deck(2); // its load never runs
    cargando.cargar(pistaSeno("cargando", 2));
    ASSERT_TRUE(cargando.cargando());

    const QColor playhead = Color::blanco;
    for (auto tipo :
         {VistaOnda::Tipo::general, VistaOnda::Tipo::detalle, VistaOnda::Tipo::vertical}) {
        const bool vertical = tipo == VistaOnda::Tipo::vertical;
        VistaOnda v(reloj);
        v.ponerTipo(tipo);
        v.resize(vertical ? QSize(100, 400) : QSize(400, 100));
        // a along the time axis, c across it.
        const auto en_ = [&](const QImage& img, qreal a, qreal c) {
            return vertical ? en(img, c, 400 - a) : en(img, a, c);
        };
        for (Deck* deck : {&vacio, &cargando}) {
            v.ponerDeck(deck);
            for (qreal k : {1.0, 2.0}) {
                const QImage img = pintar(v, k);
                for (qreal a : {0.5, 100.5, 199.5, 250.5, 399.5})
                    EXPECT_TRUE(cerca(en_(img, a, 5), fondoOnda)) << a;
            }
        }
        if (tipo == VistaOnda::Tipo::general) continue;
        v.ponerDeck(&sinTempo);
        for (qreal k : {1.0, 2.0}) {
            const QImage img = pintar(v, k);
            EXPECT_TRUE(cerca(en_(img, 199.5, 30), playhead));
            EXPECT_TRUE(cerca(en_(img, 100.5, 5), fondoOnda)); // no beat mark, no slicer band
            EXPECT_TRUE(cerca(en_(img, 210.5, 5), fondoOnda));
        }
        v.ponerDeck(&d);
        constexpr double inf = std::numeric_limits<double>::infinity();
        for (double z : {0.0, -1.0, std::nan(""), inf, -inf}) {
            v.ponerZoom(z);
            for (qreal k : {1.0, 2.0}) {
                const QImage img = pintar(v, k);
                EXPECT_TRUE(cerca(en_(img, 199.5, 30), playhead)) << z;
                for (qreal a : {0.5, 100.5, 210.5, 399.5})
                    EXPECT_TRUE(cerca(en_(img, a, 5), fondoOnda)) << z << " " << a;
            }
        }
        // Absurd but usable zooms still draw, with no number out of range on the way.
        for (double z : {1e-300, 1e-9, 1e9, 1e300}) {
            v.ponerZoom(z);
            for (qreal k : {1.0, 2.0})
                EXPECT_TRUE(cerca(en_(pintar(v, k), 199.5, 30), playhead)) << z;
        }
    }
    m.ejecutarTrabajos();
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
