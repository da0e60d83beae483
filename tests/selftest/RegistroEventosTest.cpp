/*
 * Pins the text format of the event log: how seconds are written, how a line is put together and
 * what the saved file holds. Lines are noted in memory first and reach the disk when the log is
 * saved.
 */
#include "selftest/RegistroEventos.h"

#include "audio/Fallo.h"

#include "soporte/Temporal.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(RegistroEventos, Segundos) {
    struct Caso {
        double s;
        const char* texto;
    };
    // Plain decimal notation with at least one decimal and no exponent: 30 gives "30.0" and 1e-7
    // gives "0.0000001". The sum 0.1 + 0.2 keeps all 17 digits.
    const Caso casos[] = {
        {30, "30.0"},
        {0, "0.0"},
        {1.37, "1.37"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "0.0000001"},
        {-2.5, "-2.5"},
        {12345678.0, "12345678.0"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(RegistroEventos::segundos(c.s), QString::fromLatin1(c.texto));
        // Exact equality on purpose: the text must read back as the same double.
        EXPECT_EQ(RegistroEventos::segundos(c.s).toDouble(), c.s);
    }
}

TEST(RegistroEventos, LineasYArchivo) {
    EXPECT_EQ(RegistroEventos::linea(QStringLiteral("loop"), 60416, {7.25, 7.75}),
              QStringLiteral("loop 60416 7.25 7.75"));
    EXPECT_EQ(RegistroEventos::linea(QStringLiteral("hotcue"), 0, {30.0}),
              QStringLiteral("hotcue 0 30.0"));
    // Without times the line ends at the frame, with no trailing space.
    EXPECT_EQ(RegistroEventos::linea(QStringLiteral("pausa_directo"), 546816),
              QStringLiteral("pausa_directo 546816"));

    RegistroEventos r;
    r.anotar(QStringLiteral("latencia_salida 0.011"));
    r.anotar(QStringLiteral("bouncefin2 32.0 32.5 loop false"));
    const auto archivo = pruebas::carpetaTemporal("registro") / "eventos.txt";
    ASSERT_NO_THROW(r.guardar(archivo));
    QFile f(QString::fromStdString(archivo.string()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // No line feed after the last line.
    EXPECT_EQ(f.readAll(), QByteArray("latencia_salida 0.011\nbouncefin2 32.0 32.5 loop false"));
    // Saving does not create a missing folder; it throws.
    EXPECT_THROW(r.guardar(archivo.parent_path() / "no-existe" / "eventos.txt"), Fallo);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
