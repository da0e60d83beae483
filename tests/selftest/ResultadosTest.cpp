/*
 * Checks the result lines of the self-test and its exit status by sending them to a temporary
 * stream and reading that back. Failures add up as they are reported, and closing writes the
 * summary as the last line.
 */
#include "selftest/Resultados.h"
#include "selftest/PruebaMotor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// What was written to a temporary stream.
QString leido(std::FILE* f) {
    // Going from writing to reading on one stream needs a repositioning in between.
    std::rewind(f);
    QByteArray b;
    char t[512];
    while (const size_t n = std::fread(t, 1, sizeof t, f))
        b.append(t, qsizetype(n));
    // Decoded once all bytes are in, so a letter such as "ó" split between two chunks survives.
    return QString::fromUtf8(b);
}

using Archivo = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

TEST(Resultados, LineasYResumen) {
    Archivo f(std::tmpfile(), &std::fclose);
    Resultados r(f.get());
    EXPECT_TRUE(r.ok(true, QStringLiteral("motor de audio en marcha")));
    EXPECT_EQ(r.resumen(), QStringLiteral("Todo correcto"));
    EXPECT_EQ(r.estado(), 0);
    EXPECT_FALSE(r.ok(false, QStringLiteral("grabación de audio")));
    r.informar(QStringLiteral("     A: 120.00 BPM"));
    // Counts as a failure even though the returned value is ignored.
    r.ok(false, QStringLiteral("grabación de video"));
    r.cerrar();
    EXPECT_EQ(r.fallos(), 2);
    EXPECT_EQ(r.estado(), 1);
    EXPECT_EQ(leido(f.get()), QStringLiteral("OK    motor de audio en marcha\n"
                                             "FALLO grabación de audio\n"
                                             "     A: 120.00 BPM\n"
                                             "FALLO grabación de video\n"
                                             "2 fallos\n"));
}

TEST(Resultados, SinDosPistasSoloElUso) {
    // Neither no track nor a single one is enough. Status 2 marks wrong usage, apart from the 1 of
    // failed checks.
    for (const QStringList& args : {QStringList(), QStringList{QStringLiteral("a.mp3")}}) {
        Archivo f(std::tmpfile(), &std::fclose);
        EXPECT_EQ(pruebaMotor(args, f.get()), 2);
        EXPECT_EQ(leido(f.get()), QStringLiteral("Uso: --prueba <pista A> <pista B>\n"));
    }
}

} // namespace
} // namespace tarvela
