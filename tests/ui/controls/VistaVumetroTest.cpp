/*
 * Checks a level meter of 24 segments from its arithmetic up to its pixels. Static functions are
 * tested first: level to lit count, segment to colour, segment to rows. The last test paints a
 * view and samples points whose expected colours follow from those rules, changing the level
 * through a variable the view reads by reference.
 */
#include "ui/controls/VistaVumetro.h"
#include "Lienzo.h"
#include "ui/controls/RelojPantalla.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(VistaVumetro, ElNivelEnciendeSusSegmentos) {
    struct Caso {
        float nivel;
        int encendidos;
    };
    // The counts fit a scale of 48 dB, 2 dB a segment: −24 dB lies halfway and lights 12, −47 dB
    // is half a segment and lights none. Zero, negative and NaN levels light none, and levels
    // above 1 stop at 24.
    const Caso casos[] = {
        {0, 0},
        {0.00001f, 0},
        {-1, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {0.5f, 20},                       // −6 dB
        {std::pow(10.f, -12.f / 20), 18}, // −12 dB
        {std::pow(10.f, -24.f / 20), 12}, // −24 dB
        {std::pow(10.f, -47.f / 20), 0},  // under the first segment
        {std::pow(10.f, -45.9f / 20), 1},
        {1, 24},
        {2, 24},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(VistaVumetro::encendidos(k.nivel), k.encendidos) << k.nivel;
    // 0.8746 × 24 is 20.99, yet 0.5 lights 20 above: a segment lights only once the level covers
    // it whole.
    EXPECT_NEAR(VistaVumetro::posicion(0.5f), 0.8746, 1e-4);
}

TEST(VistaVumetro, VerdeAmarilloRojo) {
    for (int i = 1; i <= 24; ++i) {
        const QColor esperado = i <= 18 ? Color::verde : i <= 22 ? Color::amarillo : Color::rojo;
        EXPECT_EQ(VistaVumetro::colorSegmento(i), esperado) << i;
    }
}

TEST(VistaVumetro, SegmentosEnPixelesEnteros) {
    for (qreal dpr : {1.0, 2.0}) {
        // 24 high: a pitch of 1, every segment one point high, none missing.
        for (int i = 1; i <= 24; ++i)
            EXPECT_EQ(VistaVumetro::filas(i, 24, dpr), (std::pair<qreal, qreal>(24 - i, 25 - i)))
                << i;
        // Any height: on device pixels, inside the view, in order, a gap between neighbours.
        for (qreal alto : {50.0, 62.0, 100.0, 113.0, 240.0}) {
            // Segments go from the bottom up, so each lower edge b must lie above the top edge a
            // of the one before. Starting at alto + 1 lets segment 1 touch the bottom of the view.
            qreal anterior = alto + 1;
            for (int i = 1; i <= 24; ++i) {
                const auto [a, b] = VistaVumetro::filas(i, alto, dpr);
                EXPECT_EQ(a * dpr, std::round(a * dpr));
                EXPECT_EQ(b * dpr, std::round(b * dpr));
                EXPECT_GE(a, 0);
                EXPECT_LE(b, alto);
                EXPECT_GT(b, a);
                EXPECT_LT(b, anterior) << alto << " " << i;
                anterior = a;
            }
        }
    }
}

TEST(VistaVumetro, DibujaSegmentosEncendidosYApagados) {
    RelojPantalla reloj;
    float nivel = 0.5f;
    VistaVumetro v([&] { return nivel; }, reloj);
    v.resize(6, 120); // pitch 5: segment i covers rows 120 − 5i … 123 − 5i
    const QColor fondo = sobre(Color::panel, Color::negro, 0.45);
    // Segment 1 is sampled at 117, segment 20 at 22 and segment 24 at 2.
    const auto centroDe = [](int i) { return 120 - 5 * i + 2; };
    for (qreal dpr : {1.0, 2.0}) {
        nivel = 0.5f;
        QImage img = pintar(v, dpr);
        guardar(img, "vumetro-6db");
        EXPECT_TRUE(cerca(en(img, 3, centroDe(1)), Color::verde));
        EXPECT_TRUE(cerca(en(img, 3, centroDe(20)), Color::amarillo));
        // At 0.5 segment 20 is the last lit and 21 the first unlit; both are yellow, so only the
        // lighting tells them apart.
        EXPECT_TRUE(cerca(en(img, 3, centroDe(21)), sobre(fondo, Color::amarillo, 0.13)));
        EXPECT_TRUE(cerca(en(img, 3, centroDe(24)), sobre(fondo, Color::rojo, 0.13)));
        EXPECT_TRUE(cerca(en(img, 3, 119.5), fondo)); // the gap under segment 1

        nivel = 0;
        img = pintar(v, dpr);
        guardar(img, "vumetro-silencio");
        EXPECT_TRUE(cerca(en(img, 3, centroDe(1)), sobre(fondo, Color::verde, 0.13)));

        nivel = 1;
        img = pintar(v, dpr);
        guardar(img, "vumetro-lleno");
        EXPECT_TRUE(cerca(en(img, 3, centroDe(24)), Color::rojo));
    }
    // With no reading it draws an unlit meter.
    VistaVumetro vacio({}, reloj);
    vacio.resize(6, 120);
    EXPECT_TRUE(cerca(en(pintar(vacio, 1), 3, centroDe(1)), sobre(fondo, Color::verde, 0.13)));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
