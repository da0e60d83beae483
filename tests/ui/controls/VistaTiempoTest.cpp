/*
 * Checks the text of a time readout and then its drawing. The text cases need no view; the drawing
 * test paints one and scans the image for inked columns. That view reads a local optional by
 * reference, so changing the variable changes the next paint.
 */
#include "ui/controls/VistaTiempo.h"
#include "Lienzo.h"
#include "ui/controls/RelojPantalla.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(VistaTiempo, TranscurridoYLuegoRestante) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        LecturaTiempo l;
        const char* texto;
    };
    // Both times are cut, not rounded: at 83.4 of 215 the 131.6 left reads 2:11, and 214.99 reads
    // 3:34.9. A position past the end leaves 0:00, NaN counts as position 0, and an infinite
    // length leaves 0:00.
    const Caso casos[] = {
        {{83.4, 215}, "1:23.4  -2:11"},   {{0, 0}, "0:00.0  -0:00"},
        {{0, 215}, "0:00.0  -3:35"},      {{300, 215}, "5:00.0  -0:00"},
        {{nan, 215}, "0:00.0  -3:35"},    {{10, inf}, "0:10.0  -0:00"},
        {{214.99, 215}, "3:34.9  -0:00"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(VistaTiempo::texto(k.l), k.texto);
}

// The columns where something brighter than the background is drawn.
std::pair<int, int> tinta(const QImage& img) {
    // With no ink the pair stays (width, -1), so a second value of -1 means an empty drawing.
    int izq = img.width(), der = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).lightness() > Color::panel.lightness() + 20) {
                izq = std::min(izq, x);
                der = std::max(der, x);
            }
    return {izq, der};
}

TEST(VistaTiempo, AlineadoALaDerechaYNadaSinPlato) {
    RelojPantalla reloj;
    std::optional<LecturaTiempo> lectura = LecturaTiempo{83.4, 215};
    VistaTiempo v([&] { return lectura; }, reloj);
    EXPECT_EQ(v.sizeHint(), QSize(120, 14));
    v.resize(v.sizeHint());
    for (qreal dpr : {1.0, 2.0}) {
        // The previous pass ended with no reading, so it is set again.
        lectura = LecturaTiempo{83.4, 215};
        const QImage img = pintar(v, dpr);
        guardar(img, "tiempo");
        const auto [izq, der] = tinta(img);
        EXPECT_GE(der, img.width() - 3 * dpr); // flush right
        EXPECT_GT(izq, 10 * dpr);              // shorter than the view
        lectura.reset();
        EXPECT_EQ(tinta(pintar(v, dpr)).second, -1);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
