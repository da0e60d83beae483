/*
 * Tests the rotary knob in layers: first the static functions that turn a drag into a value and a
 * value into arc and pointer, then a real widget driven with synthetic mouse events, then its
 * pixels, then how often it repaints. Widgets are bound to a ModeloPrueba, so the tests set values
 * through the model and read back what a gesture wrote. The model is declared before the knob so
 * that it outlives the knob's bindings.
 */
#include "ui/controls/Perilla.h"
#include "Lienzo.h"
#include "soporte/ModeloPrueba.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(Perilla, ArrastrarConvierteElRecorridoEnValor) {
    struct Caso {
        double inicio, dy;
        bool bipolar;
        double esperado;
    };
    // A full range takes 140 pixels, upwards being negative dy. Unipolar: 0.2 with dy 14 gives 0.2
    // - 14/140 = 0.1. Bipolar spans 2, so -14 adds 0.2 and 0.3 becomes 0.5. Results are limited:
    // 0.6 with -70 would be 1.1 and stops at 1.
    const Caso casos[] = {
        {0.6, -70, false, 1.0}, {0, -70, true, 1.0},   {0, 35, true, -0.5},
        {0.5, 70, false, 0.0},  {0, -140, false, 1.0}, {-1, -140, true, 1.0},
        {0.2, 14, false, 0.1},  {0.3, -14, true, 0.5}, {1, 300, true, -1.0},
        {0.25, 0, false, 0.25},
    };
    for (const Caso& k : casos)
        EXPECT_NEAR(Perilla::arrastrar(k.inicio, k.dy, k.bipolar), k.esperado, 1e-12)
            << k.inicio << " " << k.dy << " " << k.bipolar;
}

TEST(Perilla, ArcoYAgujaSiguenAlValor) {
    struct Caso {
        double v;
        bool bipolar;
        double desde, hasta, angulo;
    };
    // Arc ends are fractions of the outline, clockwise from the bottom, the lower one first.
    // Bipolar arcs run between the top, 0.5, and 0.5 + 0.375 v; unipolar ones from 0.125 to 0.125
    // + 0.75 v. The pointer angle is the value's end less 0.5, times 360: 0.6875 gives 67.5.
    const Caso casos[] = {
        {0, true, 0.5, 0.5, 0},         {1, true, 0.5, 0.875, 135},
        {-1, true, 0.125, 0.5, -135},   {0.5, true, 0.5, 0.6875, 67.5},
        {0, false, 0.125, 0.125, -135}, {0.5, false, 0.125, 0.5, 0},
        {1, false, 0.125, 0.875, 135},
    };
    for (const Caso& k : casos) {
        const auto [desde, hasta] = Perilla::tramoArco(k.v, k.bipolar);
        EXPECT_NEAR(desde, k.desde, 1e-12) << k.v;
        EXPECT_NEAR(hasta, k.hasta, 1e-12) << k.v;
        EXPECT_NEAR(Perilla::anguloAguja(k.v, k.bipolar), k.angulo, 1e-12) << k.v;
    }
}

struct Fijo {
    ModeloPrueba m;
    // Returned as a temporary, so the knob is built straight in the caller's variable; a QWidget
    // cannot be copied. It is tied to m, so the Fijo must outlive it.
    Perilla perilla(bool bipolar, bool conKill, qreal tamano = 32) {
        OpcionesPerilla o{.bipolar = bipolar, .color = Color::deckA, .tamano = tamano};
        if (conKill) o.kill = enlazar(&m, &ModeloPrueba::kill, &ModeloPrueba::ponerKill);
        return Perilla("HIGH", enlazar(&m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel), o);
    }
};

// The knob's centre in a control laid out at its own size.
QPointF centro(const Perilla& p) {
    return p.cuadro().center();
}

TEST(Perilla, ArrastreVerticalEscribeEnSeguidaYLimita) {
    Fijo f;
    Perilla p("VOL", enlazar(&f.m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel),
              {.bipolar = false});
    p.resize(p.sizeHint());
    const QPointF c = centro(p);
    f.m.ponerNivel(0.6);

    presionar(p, c);
    mover(p, c + QPointF(0, -14)); // 0.1 of the range already written during the drag
    EXPECT_NEAR(f.m.nivel(), 0.7, 1e-12);
    EXPECT_TRUE(p.arrastrando());
    mover(p, c + QPointF(30, -70)); // sideways movement does nothing
    // 0.6 + 70/140 would be 1.1, cut to 1.
    EXPECT_NEAR(f.m.nivel(), 1.0, 1e-12);
    soltar(p, c + QPointF(30, -70));
    EXPECT_FALSE(p.arrastrando());

    // The next drag starts from the value at its own press.
    arrastrar(p, c, c + QPointF(0, 35));
    // 1 - 35/140; starting from the earlier drag's 0.6 would give 0.35.
    EXPECT_NEAR(f.m.nivel(), 0.75, 1e-12);
}

TEST(Perilla, ArrastreBipolarYDobleClicAlCentro) {
    Fijo f;
    Perilla p = f.perilla(true, false);
    p.resize(p.sizeHint());
    const QPointF c = centro(p);
    arrastrar(p, c, c + QPointF(0, -70));
    EXPECT_NEAR(f.m.nivel(), 1.0, 1e-12);
    dobleClic(p, c);
    EXPECT_EQ(f.m.nivel(), 0.0);
    arrastrar(p, c, c + QPointF(0, 35));
    EXPECT_NEAR(f.m.nivel(), -0.5, 1e-12);

    Perilla u = f.perilla(false, false);
    u.resize(u.sizeHint());
    f.m.ponerNivel(0.8);
    dobleClic(u, centro(u));
    EXPECT_EQ(f.m.nivel(), 0.0); // a unipolar knob resets to its minimum
}

TEST(Perilla, ClicSinMoverDejaElValor) {
    Fijo f;
    Perilla p = f.perilla(true, false);
    p.resize(p.sizeHint());
    const QPointF c = centro(p);
    f.m.ponerNivel(0.3);
    const int antes = f.m.escrituras;
    presionar(p, c);
    // If it counted, 0.6 of a pixel would shift the value by about 0.0086.
    mover(p, c + QPointF(0.5, 0.6)); // under one pixel
    soltar(p, c + QPointF(0.5, 0.6));
    EXPECT_EQ(f.m.escrituras, antes);
    EXPECT_EQ(f.m.nivel(), 0.3);

    // Presses outside the round knob (its square's corner, its caption) do nothing.
    arrastrar(p, p.cuadro().topLeft() + QPointF(1, 1), QPointF(1, -60));
    arrastrar(p, QPointF(p.width() / 2.0, p.height() - 2), QPointF(p.width() / 2.0, -60));
    // Both drags end 60 pixels above the control, far enough to change the value had the press
    // been taken.
    EXPECT_EQ(f.m.escrituras, antes);
}

TEST(Perilla, AltClicConmutaElKill) {
    Fijo f;
    Perilla conKill = f.perilla(true, true);
    conKill.resize(conKill.sizeHint());
    clic(conKill, centro(conKill), Qt::AltModifier);
    EXPECT_TRUE(f.m.kill());
    EXPECT_TRUE(conKill.matado());
    clic(conKill, centro(conKill), Qt::AltModifier);
    EXPECT_FALSE(f.m.kill());
    clic(conKill, centro(conKill)); // a plain click is no kill
    EXPECT_FALSE(f.m.kill());
    EXPECT_EQ(conKill.toolTip(), "Arrastra arriba o abajo · doble clic: centro · Alt clic: kill");

    Perilla sinKill = f.perilla(true, false);
    sinKill.resize(sinKill.sizeHint());
    const int antes = f.m.escrituras;
    clic(sinKill, centro(sinKill), Qt::AltModifier);
    EXPECT_EQ(f.m.escrituras, antes);
    EXPECT_EQ(sinKill.toolTip(), "Arrastra arriba o abajo · doble clic: centro");
}

// The point of the knob's outline at a fraction of it (0.5 is the top).
QPointF enArco(const Perilla& p, double fraccion) {
    // Qt's y axis points down, so fraction 0 is the bottom, 0.25 the left, 0.5 the top and 0.75
    // the right.
    const double a = (360 * fraccion + 90) * M_PI / 180;
    const double r = p.tamano() / 2;
    return centro(p) + QPointF(r * std::cos(a), r * std::sin(a));
}

// The pointer's middle for a given angle clockwise from straight up.
QPointF enAguja(const Perilla& p, double grados) {
    const double a = grados * M_PI / 180;
    // At a size of 32 this is 8.32 pixels: angle 0 gives (0, -8.32), 67.5 gives about (7.69,
    // -3.18).
    const double d = 0.26 * p.tamano();
    return centro(p) + QPointF(d * std::sin(a), -d * std::cos(a));
}

TEST(Perilla, DibujaCuerpoArcoYAguja) {
    Fijo f;
    Perilla p = f.perilla(true, true);
    p.resize(p.sizeHint());
    const QColor cuerpo = sobre(Color::panel, Color::negro, 0.35);
    for (qreal dpr : {1.0, 2.0}) {
        // Centred: no value arc, the pointer straight up.
        f.m.ponerNivel(0);
        // The previous pass ends killed, so the flag is cleared again for the second pixel ratio.
        f.m.ponerKill(false);
        QImage img = pintar(p, dpr);
        guardar(img, "perilla-centro");
        // Eight pixels below the centre lies inside the radius of 16 and clear of the upright
        // pointer, so only the body shows there.
        EXPECT_TRUE(cerca(en(img, centro(p).x(), centro(p).y() + 8), cuerpo));
        EXPECT_TRUE(cerca(en(img, enAguja(p, 0).x(), enAguja(p, 0).y()), Color::blanco, 10));
        EXPECT_FALSE(cerca(en(img, enArco(p, 0.55).x(), enArco(p, 0.55).y()), Color::deckA, 60));

        // Half way right: the arc from the top to 0.6875 of the outline.
        f.m.ponerNivel(0.5);
        img = pintar(p, dpr);
        guardar(img, "perilla-derecha");
        for (double fr : {0.55, 0.6, 0.65})
            EXPECT_TRUE(cerca(en(img, enArco(p, fr).x(), enArco(p, fr).y()), Color::deckA, 12))
                << fr;
        // Here the wide tolerance makes the check stricter: some channel must be more than 60 away
        // from the arc's colour.
        for (double fr : {0.3, 0.45, 0.75, 0.85})
            EXPECT_FALSE(cerca(en(img, enArco(p, fr).x(), enArco(p, fr).y()), Color::deckA, 60))
                << fr;
        const QPointF aguja = enAguja(p, 67.5);
        EXPECT_TRUE(cerca(en(img, aguja.x(), aguja.y()), Color::blanco, 30));

        // Killed: body and arc in red.
        f.m.ponerKill(true);
        img = pintar(p, dpr);
        guardar(img, "perilla-kill");
        EXPECT_TRUE(cerca(en(img, centro(p).x(), centro(p).y() + 8),
                          sobre(Color::panel, Color::rojo, 0.35)));
        // The level is still 0.5, so 0.6 stays on the arc and only its colour changes.
        EXPECT_TRUE(cerca(en(img, enArco(p, 0.6).x(), enArco(p, 0.6).y()), Color::rojo, 12));
    }

    // A unipolar knob at its minimum points to the lower left; its arc starts there.
    Perilla u("PHONES", enlazar(&f.m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel),
              {.bipolar = false, .color = Color::amarillo, .tamano = 23});
    u.resize(u.sizeHint());
    f.m.ponerNivel(0.75);
    for (qreal dpr : {1.0, 2.0}) {
        const QImage img = pintar(u, dpr);
        guardar(img, "perilla-unipolar");
        // At 0.75 the arc ends at 0.125 + 0.75 * 0.75 = 0.6875, beyond these points and short of
        // 0.8.
        for (double fr : {0.2, 0.4, 0.6})
            EXPECT_TRUE(cerca(en(img, enArco(u, fr).x(), enArco(u, fr).y()), Color::amarillo, 14))
                << fr;
        EXPECT_FALSE(cerca(en(img, enArco(u, 0.8).x(), enArco(u, 0.8).y()), Color::amarillo, 60));
    }
}

// Counts its paints.
class PerillaContada : public Perilla {
public:
    using Perilla::Perilla;
    int pinturas = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++pinturas;
        Perilla::paintEvent(e);
    }
};

TEST(Perilla, RedibujaSoloCuandoCambiaLoQueMuestra) {
    ModeloPrueba m;
    QWidget ventana;
    auto* p = new PerillaContada(
        "LOW", enlazar(&m, &ModeloPrueba::nivel, &ModeloPrueba::ponerNivel),
        {.kill = enlazar(&m, &ModeloPrueba::kill, &ModeloPrueba::ponerKill)}, &ventana);
    ventana.show();
    QApplication::processEvents();
    // The number of first paints is up to the platform, so later counts are taken relative to it.
    const int primeras = p->pinturas;
    ASSERT_GT(primeras, 0);
    m.ponerNivel(0.4);
    // Repaints are queued; processing events delivers them, and exactly one more is expected for a
    // change.
    QApplication::processEvents();
    EXPECT_EQ(p->pinturas, primeras + 1);
    m.ponerNivel(0.4); // announced, but nothing the knob shows changed
    QApplication::processEvents();
    EXPECT_EQ(p->pinturas, primeras + 1);
    m.ponerKill(true);
    QApplication::processEvents();
    EXPECT_EQ(p->pinturas, primeras + 2);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
