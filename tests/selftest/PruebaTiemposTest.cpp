/*
 * Checks the arithmetic and the wording of the timing run without playing a track. One test drives
 * the octave correction through callbacks over a local tempo, so the halvings and doublings act on
 * a plain number. The other fills a table of errors and compares the whole report line, then tells
 * loop labels from jump labels.
 */
#include "selftest/PruebaTiempos.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(PruebaTiempos, CorreccionDeOctava) {
    struct Caso {
        double detectado;
        std::optional<double> final;
        const char* nota;
    };
    const double T = 100;
    // With T at 100, 160 is halved to 80, and 400 needs two halvings but gets a single note. 1300
    // goes to 650, 325 and 162.5, still above a value that was itself halved. For 5, three
    // doublings would only reach 40.
    const Caso casos[] = {
        {100, 100, ""},
        {210, 105, " · corregido con ½"},
        {60, 120, " · corregido con ×2"},
        {400, 100, " · corregido con ½"},
        {160, 80, " · corregido con ½"},
        // Three halvings leave it too fast.
        {1300, std::nullopt, ""},
        {5, std::nullopt, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.detectado);
        double bpm = c.detectado;
        const auto nota = corregirOctava(
            T, [&] { return bpm; }, [&] { bpm /= 2; }, [&] { bpm *= 2; });
        // Stops the case on a mismatch, because c.final is dereferenced below.
        ASSERT_EQ(nota.has_value(), c.final.has_value());
        if (!nota) continue;
        EXPECT_EQ(*nota, QString::fromUtf8(c.nota));
        EXPECT_EQ(bpm, *c.final);
    }
}

TEST(PruebaTiempos, LineaDeInforme) {
    TablaErrores t;
    t[QStringLiteral("loop 4")] = 0.5;
    t[QStringLiteral("loop 16")] = 1.25;
    t[QStringLiteral("×2 (8→32)")] = 0.75;
    t[QStringLiteral("salto −16")] = 3;
    t[QStringLiteral("½ (16→8)")] = 0.1;
    t[QStringLiteral("salto 16")] = 0;
    t[QStringLiteral("loop 32")] = 2;
    t[QStringLiteral("loop 8")] = 0.25;
    // Entries come out in the order of their label text, not of insertion or number, so "loop 16"
    // precedes "loop 4". The worst error closes the line.
    EXPECT_EQ(lineaTiempos(QStringLiteral("tema.mp3"), 120, 119.996, true,
                           QStringLiteral(" · corregido con ½"), t),
              QStringLiteral("tema.mp3                       verdad 120.000 · detectado 119.996 "
                             "(tempo fijo) · corregido con ½ · loop 16 1.25 ms · loop 32 2.00 ms "
                             "· loop 4 0.50 ms · loop 8 0.25 ms · salto 16 0.00 ms · salto −16 "
                             "3.00 ms · ½ (16→8) 0.10 ms · ×2 (8→32) 0.75 ms · peor 3.00 ms"));
    // A long name is not cut.
    const QString largo(40, u'x');
    EXPECT_TRUE(lineaTiempos(largo, 98.5, 98.5, false, {}, {})
                    .startsWith(largo + QStringLiteral(" verdad  98.500 · detectado 98.500 "
                                                       "(tempo variable) · ")));

    for (const char* e : {"loop 4", "½ (16→8)", "×2 (8→32)"})
        EXPECT_TRUE(esEtiquetaLoop(QString::fromUtf8(e)));
    EXPECT_FALSE(esEtiquetaLoop(QStringLiteral("salto −16")));
}

} // namespace
} // namespace tarvela
