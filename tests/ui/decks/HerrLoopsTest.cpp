#include "ui/decks/HerrLoops.h"

#include "soporteHerramientas.h"
#include "ui/controls/BotonMantener.h"
#include "ui/decks/BotonConMenu.h"
#include "ui/decks/PadXY.h"
#include "ui/decks/Segmentos.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;
using namespace Qt::StringLiterals;

using Loops = Herramienta<HerrLoops>;

constexpr double beat = 0.5; // seconds, at 120 BPM

// The index of a size in the list of auto-loop sizes.
int tamano(double beats) {
    for (int k = 0; k < int(HerrLoops::tamanos.size()); ++k)
        if (HerrLoops::tamanos[size_t(k)] == beats) return k;
    ADD_FAILURE() << beats;
    return 0;
}

// The sizes lit now.
std::vector<double> encendidos(const HerrLoops& v) {
    return pruebas::encendidos(HerrLoops::tamanos,
                               [&](int k) -> const BotonDJ& { return v.botonTamano(k); });
}

TEST(HerrLoops, AutoIluminaElTamanoEnCursoYLoCambiaEnSuSitio) {
    Loops f;
    HerrLoops& v = f.vista;
    EXPECT_EQ(v.modo(), HerrLoops::automatico);
    EXPECT_TRUE(v.selector().segmento(0).iluminado());
    EXPECT_EQ(v.botonLoop().texto(), u"LOOP 4"_s);
    EXPECT_FALSE(v.botonLoop().iluminado());
    f.deck.buscar(3.2);
    pulsar(v.botonTamano(tamano(4)));
    ASSERT_TRUE(f.deck.loopActivo());
    const double inicio = f.deck.loopIni();
    EXPECT_EQ(encendidos(v), std::vector<double>{4});
    EXPECT_TRUE(v.botonLoop().iluminado());
    EXPECT_EQ(v.botonLoop().texto(), u"LOOP 4"_s);

    // "×2": 8 beats from the same start.
    pulsar(v.botonDoble());
    EXPECT_EQ(f.deck.loopBeats(), 8);
    EXPECT_DOUBLE_EQ(f.deck.loopIni(), inicio);
    EXPECT_DOUBLE_EQ(f.deck.loopFin(), inicio + 8 * beat);
    EXPECT_EQ(v.botonLoop().texto(), u"LOOP 8"_s);
    EXPECT_EQ(encendidos(v), std::vector<double>{8});
    // The lit size pressed again ends the loop.
    pulsar(v.botonTamano(tamano(8)));
    EXPECT_FALSE(f.deck.loopActivo());
    EXPECT_TRUE(encendidos(v).empty());
    // "LOOP" sets the current length and ends any loop.
    pulsar(v.botonLoop());
    EXPECT_NEAR(f.deck.loopFin() - f.deck.loopIni(), 8 * beat, 1e-9);
    pulsar(v.botonLoop());
    EXPECT_FALSE(f.deck.loopActivo());
}

TEST(HerrLoops, LaMitadSeDetieneEn1De32YElDobleEn64) {
    Loops f;
    HerrLoops& v = f.vista;
    pulsar(v.botonTamano(tamano(1.0 / 16)));
    pulsar(v.botonMitad());
    EXPECT_EQ(f.deck.loopBeats(), 1.0 / 32);
    EXPECT_EQ(v.botonLoop().texto(), u"LOOP 1/32"_s);
    EXPECT_TRUE(f.deck.loopActivo());
    EXPECT_TRUE(encendidos(v).empty());
    pulsar(v.botonMitad());
    EXPECT_EQ(f.deck.loopBeats(), 1.0 / 32);

    pulsar(v.botonTamano(tamano(32)));
    pulsar(v.botonDoble());
    EXPECT_EQ(f.deck.loopBeats(), 64);
    EXPECT_EQ(v.botonLoop().texto(), u"LOOP 64"_s);
    pulsar(v.botonDoble());
    EXPECT_EQ(f.deck.loopBeats(), 64);
}

TEST(HerrLoops, TresCuartosYUnBeatSeIluminanPorSeparado) {
    Loops f;
    HerrLoops& v = f.vista;
    const QStringList esperados{u"1/16"_s, u"1/8"_s, u"1/4"_s, u"1/3"_s, u"1/2"_s, u"3/4"_s,
                                u"1"_s,    u"2"_s,   u"4"_s,   u"8"_s,   u"16"_s,  u"32"_s};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(v.botonTamano(k).texto(), esperados[k]);
    pulsar(v.botonTamano(tamano(0.75)));
    EXPECT_EQ(encendidos(v), std::vector<double>{0.75});
    EXPECT_EQ(v.botonLoop().texto(), u"LOOP 3/4"_s);
    pulsar(v.botonTamano(tamano(1)));
    EXPECT_EQ(encendidos(v), std::vector<double>{1});
    EXPECT_EQ(v.botonLoop().texto(), u"LOOP 1"_s);
}

TEST(HerrLoops, LosBotonesManualesLlamanASusOperaciones) {
    Loops f;
    HerrLoops& v = f.vista;
    pulsar(v.selector().segmento(HerrLoops::manual));
    EXPECT_EQ(v.modo(), HerrLoops::manual);
    const QStringList esperados{u"IN"_s, u"OUT"_s, u"RELOOP"_s,  u"OFF"_s,
                                u"½"_s,  u"×2"_s,  u"◀ mover"_s, u"mover ▶"_s};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(v.botonManual(k).texto(), esperados[k]);
    f.deck.buscar(2);
    pulsar(v.botonManual(0)); // IN
    f.deck.buscar(4);
    pulsar(v.botonManual(1)); // OUT
    ASSERT_TRUE(f.deck.loopActivo());
    EXPECT_DOUBLE_EQ(f.deck.loopIni(), 2);
    EXPECT_DOUBLE_EQ(f.deck.loopFin(), 4);
    pulsar(v.botonManual(7)); // mover ▶: four beats on, loop and all
    EXPECT_DOUBLE_EQ(f.deck.loopIni(), 4);
    pulsar(v.botonManual(3)); // OFF
    EXPECT_FALSE(f.deck.loopActivo());
    pulsar(v.botonManual(2)); // RELOOP
    EXPECT_TRUE(f.deck.loopActivo());
}

TEST(HerrLoops, LasRanurasGuardadasLeenSusNombresYSeIluminanSoloEnSuInicio) {
    Loops f;
    HerrLoops& v = f.vista;
    v.ponerModo(HerrLoops::guardados);
    Deck::Loops l{};
    l[0] = LoopGuardado{1, 3, u"Verso"_s};
    l[2] = LoopGuardado{4, 6, u""_s};
    f.deck.ponerLoops(l);
    EXPECT_EQ(v.botonGuardado(0).texto(), u"Verso"_s);
    EXPECT_EQ(v.botonGuardado(1).texto(), u"+"_s);
    EXPECT_EQ(v.botonGuardado(2).texto(), u"L3"_s);
    EXPECT_FALSE(v.botonGuardado(1).iluminado());
    for (const auto& [inicio, lit] : {std::pair{4.0005, true}, {4.002, false}, {3.9995, true}}) {
        f.deck.ponerLoop(inicio, 4);
        EXPECT_EQ(v.botonGuardado(2).iluminado(), lit) << inicio;
        EXPECT_FALSE(v.botonGuardado(0).iluminado());
    }
    // The lit slot pressed ends the loop; pressed again it jumps there and loops.
    pulsar(v.botonGuardado(2));
    EXPECT_FALSE(f.deck.loopActivo());
    pulsar(v.botonGuardado(2));
    EXPECT_TRUE(f.deck.loopActivo());
    EXPECT_DOUBLE_EQ(f.deck.loopIni(), 4);
    EXPECT_TRUE(v.botonGuardado(2).iluminado());

    // The menu stores the running loop under its length's name, or empties the slot.
    const auto menu = v.menuGuardado(1);
    EXPECT_EQ(textos(*menu), (QStringList{u"Guardar el loop actual aquí"_s, u"Borrar"_s}));
    accion(*menu, u"Guardar el loop actual aquí"_s)->trigger();
    ASSERT_TRUE(f.deck.loops()[1]);
    EXPECT_EQ(v.botonGuardado(1).texto(), u"4"_s);
    accion(*v.botonGuardado(0).menu(), u"Borrar"_s)->trigger();
    EXPECT_EQ(v.botonGuardado(0).texto(), u"+"_s);
    // Without a loop an empty slot stores nothing and says why.
    f.deck.loopOff();
    pulsar(v.botonGuardado(5));
    EXPECT_FALSE(f.deck.loops()[5]);
    EXPECT_EQ(f.deck.mensaje(), u"Activa un loop para guardarlo"_s);
}

TEST(HerrLoops, BounceHaceRollMientrasSeSostiene) {
    Loops f;
    HerrLoops& v = f.vista;
    v.ponerModo(HerrLoops::bounce);
    QStringList textosBounce;
    for (int k = 0; k < 6; ++k)
        textosBounce.push_back(v.botonBounce(k).texto());
    EXPECT_EQ(textosBounce, (QStringList{u"1/16"_s, u"1/8"_s, u"1/4"_s, u"1/2"_s, u"1"_s, u"2"_s}));
    f.deck.buscar(6);
    presionar(v.botonBounce(4), {5, 5});
    ASSERT_TRUE(f.deck.loopActivo());
    EXPECT_NEAR(f.deck.loopFin() - f.deck.loopIni(), beat, 1e-9);
    soltar(v.botonBounce(4), {500, 500});
    EXPECT_FALSE(f.deck.loopActivo());
}

TEST(HerrLoops, LasEsquinasDelPadDanSusRollsMasCortoYMasLargoYLosExtremosDelFiltro) {
    Loops f;
    HerrLoops& v = f.vista;
    pulsar(v.selector().segmento(HerrLoops::pad));
    PadXY& pad = v.padXY();
    ASSERT_TRUE(pad.isVisible());
    EXPECT_EQ(pad.height(), HerrLoops::altoPad);
    EXPECT_EQ(pad.rotuloX(), u"← largo →"_s);
    EXPECT_EQ(pad.rotuloY(), u"↕ filtro"_s);
    f.deck.buscar(6);
    presionar(pad, {0, double(pad.height())}); // bottom left
    EXPECT_NEAR(f.deck.loopFin() - f.deck.loopIni(), beat / 16, 1e-9);
    EXPECT_EQ(f.deck.filtro(), -1);
    mover(pad, {double(pad.width()), 0}); // top right
    EXPECT_NEAR(f.deck.loopFin() - f.deck.loopIni(), beat, 1e-9);
    EXPECT_EQ(f.deck.filtro(), 1);
    soltar(pad, {double(pad.width()), 0});
    EXPECT_FALSE(f.deck.loopActivo());
    EXPECT_EQ(f.deck.filtro(), 0);

    // Any mode past the last shows the pad too.
    v.ponerModo(HerrLoops::automatico);
    v.ponerModo(7);
    EXPECT_TRUE(pad.isVisible());
}

// Each mode drawn with the deck's loops: a one-beat loop running from the first saved one,
// and a third saved as "Puente". The chosen mode's segment lit; in "Auto" the loop switch
// and the size 1 lit, no other size; in "Bounce" only the held roll; in "Guardados" only
// the first slot, "Puente" written on the third; in "Pad" the knob where the pad is held.
TEST(HerrLoops, ImagenesDeSusCincoModos) {
    Loops f(true, {400, 130});
    HerrLoops& v = f.vista;
    f.deck.buscar(4);
    f.deck.autoLoop(1);
    f.deck.guardarLoop(0);
    f.deck.ponerLoops([&] {
        Deck::Loops l = f.deck.loops();
        l[2] = LoopGuardado{8, 10, u"Puente"_s};
        return l;
    }());
    const char* nombres[] = {"loops-auto", "loops-manual", "loops-bounce", "loops-guardados",
                             "loops-pad"};
    const QPointF sujeto{100, 30};
    for (int modo = 0; modo < 5; ++modo) {
        v.ponerModo(modo);
        if (modo == HerrLoops::bounce) presionar(v.botonBounce(2), {5, 5});
        if (modo == HerrLoops::pad) presionar(v.padXY(), sujeto);
        for (qreal dpr : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << nombres[modo] << " at " << dpr << "x");
            const QImage img = pintarDispuesto(v, dpr);
            guardar(img, nombres[modo], "herramientas");
            for (int m = 0; m < 5; ++m)
                EXPECT_EQ(pintadoEncendido(img, v.selector().segmento(m), v), m == modo) << m;
            if (modo == HerrLoops::automatico) {
                EXPECT_TRUE(pintadoEncendido(img, v.botonLoop(), v));
                for (int k = 0; k < int(HerrLoops::tamanos.size()); ++k)
                    EXPECT_EQ(pintadoEncendido(img, v.botonTamano(k), v), k == tamano(1)) << k;
            }
            if (modo == HerrLoops::bounce) {
                for (int k = 0; k < int(HerrLoops::bounces.size()); ++k)
                    EXPECT_EQ(pintadoEncendido(img, v.botonBounce(k), v), k == 2) << k;
            }
            if (modo == HerrLoops::guardados) {
                for (int i = 0; i < 8; ++i)
                    EXPECT_EQ(pintadoEncendido(img, v.botonGuardado(i), v), i == 0) << i;
                EXPECT_GT(tinta(img, zonaDe(v.botonGuardado(2), v).adjusted(3, 3, -3, -3)),
                          tinta(img, zonaDe(v.botonGuardado(1), v).adjusted(3, 3, -3, -3)) + 20)
                    << "the name written on its slot";
            }
            if (modo == HerrLoops::pad) {
                const QPointF p = zonaDe(v.padXY(), v).topLeft() + sujeto;
                EXPECT_TRUE(cerca(en(img, p.x(), p.y()), Color::verde, 12)) << "the knob";
                EXPECT_FALSE(cerca(en(img, p.x() + 40, p.y()), Color::verde, 60));
            }
        }
        if (modo == HerrLoops::bounce) soltar(v.botonBounce(2), {5, 5});
        if (modo == HerrLoops::pad) soltar(v.padXY(), sujeto);
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
