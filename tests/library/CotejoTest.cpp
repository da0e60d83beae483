#include "library/Cotejo.h"
#include "soporteBiblioteca.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace {

std::vector<QString> ordenados(std::vector<QString> textos) {
    Cotejo().ordenar(textos);
    return textos;
}

TEST(Cotejo, ElLocaleCEsEspanol) {
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Cotejo::locale().name(), "es_ES");
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(Cotejo::locale().name(), "de_DE");
    pruebas::localeEspanol();
}

TEST(Cotejo, OrdenDeNombres) {
    pruebas::localeEspanol();
    struct Caso {
        std::vector<QString> entrada, salida;
    };
    const Caso casos[] = {
        // Digit runs by value, letters before case.
        {{"Track 10", "Beta", "Track 2", "alpha"}, {"alpha", "Beta", "Track 2", "Track 10"}},
        {{"12B", "10A", "2A", "1B", "1A"}, {"1A", "1B", "2A", "10A", "12B"}},
        // Accents after the plain letter, case last; ñ is a letter of its own.
        {{"Canción", "cancion", "Cancion", "canciones"},
         {"cancion", "Cancion", "Canción", "canciones"}},
        {{"ñu", "oso", "nu", "Ñu"}, {"nu", "ñu", "Ñu", "oso"}},
        {{"b", "a10", "a9", "a"}, {"a", "a9", "a10", "b"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ordenados(c.entrada), c.salida) << c.entrada.front().toStdString();
}

TEST(Cotejo, IgualesConservanSuOrdenYElOrdenEsTotal) {
    pruebas::localeEspanol();
    const Cotejo c;
    EXPECT_EQ(c.comparar("x", "x"), 0);
    EXPECT_NE(c.comparar("track", "Track"), 0);
    EXPECT_EQ(c.comparar("track", "Track") < 0, !(c.comparar("Track", "track") < 0));
    // Precomposed and decomposed é collate alike; their code units still tell them apart.
    const QString compuesta = QString::fromUtf8("é"), descompuesta = QString::fromUtf8("e\u0301");
    EXPECT_NE(c.comparar(compuesta, descompuesta), 0);

    std::vector<QString> textos{"b", "a", "b", "a"};
    std::vector<int> orden{0, 1, 2, 3};
    c.ordenar(orden, [&](int i) { return textos[static_cast<size_t>(i)]; });
    EXPECT_EQ(orden, (std::vector<int>{1, 3, 0, 2}));
}

TEST(Cotejo, MuchosTextosEnVariosHilos) {
    pruebas::localeEspanol();
    std::vector<QString> textos;
    for (int i = 20000; i > 0; --i)
        textos.push_back(QStringLiteral("Tema %1").arg(i));
    const std::vector<QString> r = ordenados(textos);
    ASSERT_EQ(r.size(), textos.size());
    for (size_t i = 0; i < r.size(); ++i)
        ASSERT_EQ(r[i], QStringLiteral("Tema %1").arg(i + 1));
}

TEST(Cotejo, RecortaEspaciosYTabuladoresPeroNoSaltos) {
    EXPECT_EQ(recortarEspacios(QString::fromUtf8(" \t\u00a0beat\u2003 ")), "beat");
    EXPECT_EQ(recortarEspacios("\nbeat\n"), "\nbeat\n");
    EXPECT_EQ(recortarEspacios(" \t "), "");
    EXPECT_EQ(recortarEspacios("a b"), "a b");
}

} // namespace
} // namespace tarvela
