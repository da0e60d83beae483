/*
 * Checks the store of zone sizes: nine numbers that start from defaults computed from the
 * available screen area, are overridden by saved text, and are written back to a settings store.
 * An assignment announces itself at once, while saving is throttled: the first change is written
 * immediately and later ones stay pending until the event loop or an explicit save writes them.
 * Most tests use an in-memory store that counts writes, so a full save shows up as numCampos
 * writes. The area comes from a callback, which lets a test change the screen or take it away.
 */
#include "ui/controls/Diseno.h"
#include "plataforma/AlmacenAjustes.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using V = Diseno::Valores;

TEST(Diseno, LosPredeterminadosSiguenElAreaDisponible) {
    struct Caso {
        std::optional<QSizeF> area;
        V esperado;
    };
    // Several sizes are a rounded share of the area, held up by a minimum. The first is 12 % of
    // the height: 1055 gives 126.6, so 127. The second is 42 %: 1055 gives 443, but 875 gives only
    // 367.5 and is raised to 370.
    const Caso casos[] = {
        {QSizeF(1920, 1055), {127, 443, 326, 130, 116, 330, 295, 422, 230}},
        // The deck row and the mixer keep their minimums.
        {QSizeF(1440, 875), {105, 370, 250, 130, 96, 330, 245, 350, 230}},
        // Without a screen: 1440 × 900.
        {std::nullopt, {108, 378, 250, 130, 99, 330, 252, 360, 230}},
        // A laptop's: the library keeps its least default, 200.
        {QSizeF(1366, 705), {85, 370, 250, 130, 90, 330, 200, 330, 230}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Diseno::porDefecto(c.area), c.esperado);
        AlmacenMemoria vacio;
        const Diseno d(vacio, [&] { return c.area; });
        EXPECT_EQ(d.valores(), c.esperado);
        EXPECT_EQ(vacio.escrituras(), 0); // reading writes nothing
    }
    // Called without an area, the defaults come back keyed by field name instead of by position.
    const QHash<QString, double> porNombre = Diseno::porDefecto();
    ASSERT_EQ(porNombre.size(), Diseno::numCampos);
    EXPECT_EQ(porNombre.value("anchoLateral"), 230);
    EXPECT_EQ(porNombre.value("anchoOndasVert"), 130);
}

TEST(Diseno, UnTamanoGuardadoSeTomaSalvoQueUnaDisposicionNoPuedaUsarlo) {
    struct Caso {
        const char* guardado;
        double esperado; // for altoPlatos, default 443, range 200…1600
    };
    // Three outcomes: a finite positive number inside the range is kept, one outside it is clamped
    // to 200 or 1600, and text that is not a finite positive number falls back to the default 443.
    // Zero and negatives therefore give 443, not the minimum 200.
    const Caso casos[] = {
        {"250", 250}, // below some splitter's range: kept as it stands
        {"612.5", 612.5},
        {"ancho", 443},
        {"", 443},
        {"nan", 443},
        {"inf", 443},
        {"-inf", 443},
        {"-5", 443},
        {"0", 443},
        // Absurd values from a damaged or hand-edited file: brought into the range.
        {"1e308", 1600},
        {"3e9", 1600},
        {"1e6", 1600},
        {"12", 200},
    };
    for (const Caso& c : casos) {
        AlmacenMemoria a;
        a.ponerTexto("diseno.altoPlatos", c.guardado);
        // A second, valid field shows that a bad value is rejected on its own and does not discard
        // the rest of the saved sizes.
        a.ponerTexto("diseno.anchoLateral", "300");
        const Diseno d(a, [] { return std::optional(QSizeF(1920, 1055)); });
        EXPECT_EQ(d.altoPlatos(), c.esperado) << c.guardado;
        EXPECT_EQ(d.anchoLateral(), 300) << "the other fields keep theirs";
        EXPECT_EQ(d.altoOndas(), 127);
    }
    // Every field has a range that holds its defaults on common screens.
    AlmacenMemoria a;
    // The same huge number goes under every key, so each field must come out at its own maximum. A
    // field without a working upper limit would show up here by name.
    for (int i = 0; i < Diseno::numCampos; ++i)
        a.ponerTexto(Diseno::clave(static_cast<Diseno::Campo>(i)), "1e308");
    const Diseno d(a, [] { return std::optional(QSizeF(1920, 1055)); });
    for (size_t i = 0; i < size_t(Diseno::numCampos); ++i) {
        EXPECT_EQ(d.valores()[i], Diseno::rangos[i].maximo) << Diseno::nombres[i];
        for (const QSizeF area : {QSizeF(1280, 680), QSizeF(1920, 1055), QSizeF(2560, 1400)}) {
            const double v = Diseno::porDefecto(area)[i];
            EXPECT_GE(v, Diseno::rangos[i].minimo) << Diseno::nombres[i];
            EXPECT_LE(v, Diseno::rangos[i].maximo) << Diseno::nombres[i];
        }
    }
}

TEST(Diseno, CadaAsignacionSeAnunciaYLosNueveSeEscribenJuntos) {
    AlmacenMemoria a;
    Diseno d(a, [] { return std::optional(QSizeF(1920, 1055)); });
    int cambios = 0;
    QObject::connect(&d, &Diseno::cambio, [&] { ++cambios; });
    d.ponerAnchoLateral(312.25);
    // A save writes all the fields, not just the changed one, so the count rises in steps of
    // numCampos.
    EXPECT_EQ(a.escrituras(), Diseno::numCampos) << "the first change is written at once";
    EXPECT_FALSE(d.pendiente());
    d.ponerAnchoLateral(312.25); // equal values too
    d.ponerAnchoLateral(313);
    // Setting an equal value still emits the signal, so three calls give three announcements.
    EXPECT_EQ(cambios, 3);
    EXPECT_EQ(a.escrituras(), Diseno::numCampos) << "the next ones wait for their turn";
    EXPECT_TRUE(d.pendiente());
    // Their turn comes by itself.
    QElapsedTimer t;
    t.start();
    // The delayed save needs a running event loop, so events are pumped here. The five second
    // limit turns a save that never comes into a failed expectation instead of a hang.
    while (d.pendiente() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(d.pendiente());
    // Both waiting assignments were gathered into one save, which makes two saves in total.
    EXPECT_EQ(a.escrituras(), 2 * Diseno::numCampos);
    for (int i = 0; i < Diseno::numCampos; ++i) {
        const auto c = static_cast<Diseno::Campo>(i);
        ASSERT_TRUE(a.texto(Diseno::clave(c))) << Diseno::nombres[size_t(i)];
        EXPECT_EQ(a.texto(Diseno::clave(c))->toDouble(), d.valor(c));
    }
    EXPECT_EQ(a.texto("diseno.anchoLateral"), "313");
    d.guardarYa(); // nothing left to write
    EXPECT_EQ(a.escrituras(), 2 * Diseno::numCampos);

    // Read back by a new one.
    const Diseno otro(a, [] { return std::nullopt; });
    EXPECT_EQ(otro.valores(), d.valores());
}

TEST(Diseno, UnAlmacenQueRechazaSeDiceUnaVezYLosTamanosEsperanEnMemoria) {
    AlmacenMemoria a;
    Diseno d(a, [] { return std::optional(QSizeF(1920, 1055)); });
    QStringList avisos;
    QObject::connect(&d, &Diseno::falloGuardado, [&](const QString& m) { avisos << m; });
    // While this text is set the store refuses writes, and the text becomes the tail of the
    // warning.
    a.fallo = "No se pudo escribir ajustes.ini.";
    d.ponerAltoBiblioteca(300);
    d.guardarYa();
    d.ponerAltoBiblioteca(310);
    d.guardarYa();
    EXPECT_EQ(d.altoBiblioteca(), 310);
    // Two saves have failed, but the newest size stays in memory and is still marked as pending,
    // so a later save can write it.
    EXPECT_TRUE(d.pendiente());
    EXPECT_EQ(avisos, QStringList{"No se pudieron guardar los tamaños de las zonas: "
                                  "No se pudo escribir ajustes.ini."});
    // The disk is freed: the next save writes what waited.
    a.fallo.reset();
    d.guardarYa();
    EXPECT_FALSE(d.pendiente());
    EXPECT_EQ(a.texto("diseno.altoBiblioteca"), "310");
    // A later failure is said again.
    a.fallo = "Disco lleno.";
    d.ponerAltoBiblioteca(320);
    d.guardarYa();
    EXPECT_EQ(avisos.size(), 2);
}

TEST(Diseno, RestablecerSigueALaPantallaDeAhora) {
    AlmacenMemoria a;
    QSizeF area(1920, 1055);
    // The area is captured by reference, so the change further down is seen the next time the
    // callback runs.
    Diseno d(a, [&] { return std::optional(area); });
    d.ponerAltoPlatos(700);
    d.ponerAnchoLateral(480);
    area = QSizeF(1440, 875); // the window moved to another screen
    int cambios = 0;
    QObject::connect(&d, &Diseno::cambio, [&] { ++cambios; });
    // The earlier assignments have already written, so the reset's own save is measured as a
    // difference.
    const int antes = a.escrituras();
    d.restablecer();
    const V esperado{105, 370, 250, 130, 96, 330, 245, 350, 230};
    EXPECT_EQ(d.valores(), esperado);
    // The signal fires once per field, yet all of them go out in a single save that does not wait
    // its turn.
    EXPECT_EQ(cambios, Diseno::numCampos);
    EXPECT_EQ(a.escrituras() - antes, Diseno::numCampos) << "one save";
    EXPECT_FALSE(d.pendiente());
    // Without a screen the computed defaults would start with 108 and 378, so getting 105 and 370
    // proves that the reset stored its values.
    EXPECT_EQ(Diseno(a, [] { return std::nullopt; }).valores(), esperado);
}

TEST(Diseno, UnRestablecimientoSeGuardaSinNadaMasPendiente) {
    const QString archivo =
        QString::fromStdString((pruebas::carpetaTemporal("diseno") / "ajustes.ini").string());
    const auto area = [] { return std::optional(QSizeF(1440, 875)); };
    const V defecto = Diseno::porDefecto(area());
    {
        AlmacenQSettings a(archivo);
        Diseno d(a, area);
        d.ponerAltoPlatos(700);
        d.ponerAltoBiblioteca(600);
        // Flushes the second assignment, which may still be waiting, so that anything pending
        // after the reset could only come from the reset itself.
        d.guardarYa();
        ASSERT_FALSE(d.pendiente());
        d.restablecer();
        EXPECT_FALSE(d.pendiente());
    }
    AlmacenQSettings otro(archivo);
    EXPECT_EQ(Diseno(otro, area).valores(), defecto);
}

TEST(Diseno, UnoPorMotorDesdeSuAlmacen) {
    pruebas::MotorPrueba::Opciones o;
    o.ajustes = {{"diseno.anchoLateral", QString("333")}};
    pruebas::MotorPrueba m(std::move(o));
    Diseno& d = Diseno::de(m.motor());
    // Asking again for the same engine must return the same object, so that its users share one
    // set of sizes.
    EXPECT_EQ(&Diseno::de(m.motor()), &d);
    EXPECT_EQ(d.anchoLateral(), 333);
    d.ponerAnchoLateral(200);
    EXPECT_EQ(m.ajustes->texto("diseno.anchoLateral"), "200");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
