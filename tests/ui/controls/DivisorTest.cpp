/*
 * Checks the draggable bar that resizes a zone. A press records the starting size, each move
 * writes that start plus the signed travel along the bar's axis, clamped to the range, and a
 * release ends the drag. Links connect the bar either to a local double or to the layout sizes,
 * where a drag must also end in a save. The last test samples rendered pixels for the grip's idle
 * and lit colours.
 */
#include "ui/controls/Divisor.h"
#include "plataforma/AlmacenAjustes.h"
#include "ui/controls/Diseno.h"
#include "ui/controls/Lienzo.h"

#include <QEnterEvent>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace pruebas;

TEST(Divisor, ArrastraDesdeElValorAlPresionarPorElSigno) {
    // A bar between a zone above and one below that grows upwards (sign −1).
    double alto = 200;
    Divisor d(Divisor::Eje::horizontal, enlazarLocal(&alto), {100, 400}, -1);
    d.resize(300, Divisor::grosor);
    presionar(d, {150, 3});
    EXPECT_EQ(d.inicio(), 200);
    // The pointer went from y 3 to -17, a travel of -20; the sign -1 turns it into +20, so 200
    // becomes 220.
    mover(d, {150, -17});
    EXPECT_EQ(alto, 220);
    mover(d, {170, -37}); // only the travel along the bar's axis counts
    EXPECT_EQ(alto, 240);
    soltar(d, {170, -37});
    // The starting size exists only during a drag and is empty again after the release.
    EXPECT_FALSE(d.inicio());
    EXPECT_EQ(alto, 240);
}

TEST(Divisor, SeDetieneEnUnLimiteYLoDejaDondeSeAlcanzo) {
    double ancho = 200;
    Divisor d(Divisor::Eje::vertical, enlazarLocal(&ancho), {100, 260});
    d.resize(Divisor::grosor, 300);
    presionar(d, {3, 100});
    // Each step is measured from the press, not from the previous step. At 61 the size would be
    // 261 and stops at 260; coming back to 59 gives 259 at once, because the overshoot is not
    // accumulated.
    const struct {
        double dx, esperado;
    } pasos[] = {{100, 260},  {61, 260},   {60, 260},  {59, 259},
                 {-100, 100}, {-150, 100}, {-99, 101}, {0, 200}};
    for (const auto& p : pasos) {
        // The pointer is also 40 lower than at the press, which a vertical bar must ignore.
        mover(d, {3 + p.dx, 140});
        EXPECT_EQ(ancho, p.esperado) << p.dx;
    }
    soltar(d, {3, 140});
    mover(d, {90, 140}); // no button held: nothing
    EXPECT_EQ(ancho, 200);
}

TEST(Divisor, LaPrimeraPresionTraeUnTamanoGuardadoAlRango) {
    double alto = 50;
    Divisor d(Divisor::Eje::horizontal, enlazarLocal(&alto), {100, 400});
    d.resize(300, Divisor::grosor);
    presionar(d, {150, 3});
    // The press alone writes the clamped size, while the recorded start keeps the original 50.
    EXPECT_EQ(alto, 100);
    EXPECT_EQ(d.inicio(), 50);
    soltar(d, {150, 3});
    EXPECT_EQ(alto, 100);
    EXPECT_FALSE(d.inicio());
}

TEST(Divisor, UnArrastreGuardaLosNueveTamanosAlEmpezarYAlSoltar) {
    AlmacenMemoria a;
    Diseno diseno(a, [] { return std::optional(QSizeF(1920, 1055)); });
    Divisor d(Divisor::Eje::horizontal,
              enlazar(&diseno, &Diseno::altoBiblioteca, &Diseno::ponerAltoBiblioteca), {120, 600},
              -1);
    d.resize(300, Divisor::grosor);
    presionar(d, {150, 3});
    for (int y : {-17, -37, -57, -77})
        mover(d, {150, double(y)});
    // From y 3 to -77 is a travel of -80, which the sign turns into 80 more than the default 295.
    EXPECT_EQ(diseno.altoBiblioteca(), 295 + 80);
    EXPECT_EQ(a.escrituras(), Diseno::numCampos) << "one save for the quick steps so far";
    soltar(d, {150, -77});
    // The release saves immediately instead of leaving the last steps to the delayed save.
    EXPECT_EQ(a.escrituras(), 2 * Diseno::numCampos);
    EXPECT_FALSE(diseno.pendiente());
    for (int i = 0; i < Diseno::numCampos; ++i) {
        const auto c = static_cast<Diseno::Campo>(i);
        EXPECT_EQ(a.texto(Diseno::clave(c))->toDouble(), diseno.valor(c));
    }
}

TEST(Divisor, ElAsaSeIluminaAlPasarOArrastrar) {
    double v = 200;
    Divisor vertical(Divisor::Eje::vertical, enlazarLocal(&v), {100, 300});
    vertical.resize(Divisor::grosor, 200);
    EXPECT_EQ(vertical.toolTip(), "Arrastra para cambiar el tamaño");
    // A vertical bar separates side by side zones, so it moves horizontally and shows the
    // horizontal resize cursor.
    EXPECT_EQ(vertical.cursor().shape(), Qt::SizeHorCursor);
    Divisor horizontal(Divisor::Eje::horizontal, enlazarLocal(&v), {100, 300});
    horizontal.resize(200, Divisor::grosor);
    EXPECT_EQ(horizontal.cursor().shape(), Qt::SizeVerCursor);

    const QColor apagado = sobre(Color::panel, Color::blanco, 0.18);
    for (qreal dpr : {1.0, 2.0}) {
        QImage img = pintar(vertical, dpr);
        guardar(img, "divisor-vertical", "biblioteca");
        // The bar is 200 long with its grip centred, here from 75 to 125, so 76 is inside and 70
        // is outside.
        EXPECT_TRUE(cerca(en(img, 3.5, 100), apagado));
        EXPECT_TRUE(cerca(en(img, 3.5, 76), apagado)); // the grip is 50 long
        EXPECT_TRUE(cerca(en(img, 3.5, 70), Color::panel));
        EXPECT_TRUE(cerca(en(img, 0.5, 100), Color::panel)); // and 3 wide
        img = pintar(horizontal, dpr);
        guardar(img, "divisor-horizontal", "biblioteca");
        EXPECT_TRUE(cerca(en(img, 100, 3.5), apagado));
        // The horizontal bar's grip is longer: it still covers a point 33 from the middle and has
        // ended by 40.
        EXPECT_TRUE(cerca(en(img, 133, 3.5), apagado));
        EXPECT_TRUE(cerca(en(img, 140, 3.5), Color::panel));
    }

    QEnterEvent entra(QPointF(3, 100), QPointF(3, 100), vertical.mapToGlobal(QPointF(3, 100)));
    QApplication::sendEvent(&vertical, &entra);
    EXPECT_TRUE(vertical.encima());
    EXPECT_TRUE(cerca(en(pintar(vertical, 1), 3.5, 100), Color::deckA));
    // Hover is switched off before the press, so that the lit colour checked next can come only
    // from the drag.
    QEvent sale(QEvent::Leave);
    QApplication::sendEvent(&vertical, &sale);
    EXPECT_FALSE(vertical.encima());
    presionar(vertical, {3, 100}); // dragging lights it too
    EXPECT_TRUE(cerca(en(pintar(vertical, 2), 3.5, 100), Color::deckA));
    guardar(pintar(vertical, 2), "divisor-arrastrando", "biblioteca");
    soltar(vertical, {3, 100});
    EXPECT_TRUE(cerca(en(pintar(vertical, 1), 3.5, 100), apagado));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
