/*
 * Checks how Cotejo picks its locale and orders and ranks texts, and how recortarEspacios trims
 * them. Expected orders come from hand-written lists, from a numeric sort of generated titles and
 * from a QCollator used as reference. Each test that compares texts calls pruebas::localeEspanol()
 * before building a Cotejo. The default locale belongs to the whole process, so the test that
 * changes it makes that call again at its end.
 */
#include "library/Cotejo.h"
#include "soporteBiblioteca.h"

#include <QCollator>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Takes its argument by value, so the caller's list keeps its order and can still serve as input
// to the expected result.
std::vector<QString> ordenados(std::vector<QString> textos) {
    Cotejo().ordenar(textos);
    return textos;
}

// The user's collation, whatever locale the program shows its texts in.
TEST(Cotejo, ElLocaleDelUsuarioYElCEsEspanol) {
    EXPECT_EQ(Cotejo::localeDe(QLocale::c()).name(), "es_ES");
    EXPECT_EQ(Cotejo::localeDe(QLocale(QStringLiteral("de_DE"))).name(), "de_DE");
    // The program's default becomes German, yet the expected value comes from QLocale::system(),
    // which setDefault does not alter. This keeps the user's collation apart from the display
    // locale.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(Cotejo::locale(), Cotejo::localeDe(QLocale::system()));
    pruebas::localeEspanol();
}

TEST(Cotejo, OrdenDeNombres) {
    pruebas::localeEspanol();
    struct Caso {
        std::vector<QString> entrada, salida;
    };
    // Accents and case count only once the letters tie. "Canción" follows "Cancion" because of its
    // accent, but precedes "canciones" because its letters are a prefix of that word. Likewise
    // "12B" follows "2A", since 12 is greater than 2.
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
    // The indices are sorted, and the callback supplies the text of each. "a" sits at 1 and 3, "b"
    // at 0 and 2; equal texts keep their incoming order, giving 1, 3, 0, 2.
    c.ordenar(orden, [&](int i) { return textos[static_cast<size_t>(i)]; });
    EXPECT_EQ(orden, (std::vector<int>{1, 3, 0, 2}));
}

TEST(Cotejo, MuchosTextosEnVariosHilos) {
    pruebas::localeEspanol();
    // Distinct texts, and texts each repeated a few times, over several threads.
    for (const int repeticiones : {1, 2}) {
        std::vector<QString> textos;
        // Counting down puts the input in reverse order. With repeticiones 2, integer division
        // yields 30000 once, 29999 down to 1 twice each, and 0 once.
        for (int i = 60000; i > 0; --i)
            textos.push_back(QStringLiteral("Tema %1").arg(i / repeticiones));
        std::vector<QString> esperado = textos;
        // Position 5 lies just past "Tema ", so only the number decides. An unstable sort is
        // enough, because texts with equal numbers are identical.
        std::sort(esperado.begin(), esperado.end(), [](const QString& a, const QString& b) {
            return a.mid(5).toInt() < b.mid(5).toInt();
        });
        ASSERT_EQ(ordenados(textos), esperado) << repeticiones;
        const Cotejo c;
        // Ranks start at 0, equal texts share one and none is skipped. With repeticiones 2, both
        // copies of "Tema 29999" get 29999; with 1, "Tema 1" gets 0. The views point into textos,
        // which must stay unchanged during the call.
        const std::vector<int> r =
            c.rangos(textos.size(), [&](size_t i) { return QStringView(textos[i]); });
        const int menor = 1 / repeticiones; // the least number among the texts
        for (size_t i = 0; i < textos.size(); ++i)
            ASSERT_EQ(r[i], textos[i].mid(5).toInt() - menor) << i;
    }
}

// The order the library sorted names in with QCollator (es_ES, numeric, case as the last
// difference): by its sort keys, texts they could not tell apart by code units. (Its
// direct comparison differs from its keys for some digit runs that mix scripts.)
int comparacionQt(const QString& a, const QString& b) {
    // Built once and kept, because the 600 texts below are compared in 360000 ordered pairs.
    static QCollator q = [] {
        QCollator c(QLocale(QStringLiteral("es_ES")));
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    const int c = q.sortKey(a).compare(q.sortKey(b));
    if (c != 0) return c;
    return QString::compare(a, b, Qt::CaseSensitive);
}

int signo(int x) {
    return (x > 0) - (x < 0);
}

TEST(Cotejo, ElMismoOrdenQueQCollator) {
    pruebas::localeEspanol();
    const char* const piezas[] = {"Track",
                                  "track",
                                  "TRACK",
                                  " ",
                                  "2",
                                  "10",
                                  "010",
                                  "0",
                                  "1.5",
                                  "1,5",
                                  "-",
                                  "_",
                                  "'",
                                  "Canción",
                                  "Cancio\u0301n",
                                  "cancion",
                                  "Ñ",
                                  "ñ",
                                  "n",
                                  "N",
                                  "Äpfel",
                                  "apfel",
                                  "Straße",
                                  "strasse",
                                  "Œ",
                                  "oe",
                                  "æ",
                                  "ae",
                                  "\xF0\x9F\x8E\xB5",
                                  "\xE6\x9D\xB1\xE4\xBA\xAC",
                                  "Ω",
                                  "\xD0\x96",
                                  "\xD8\xB9",
                                  "\t",
                                  "\x01",
                                  "\xEF\xBC\x91",
                                  "\xD9\xA3",
                                  "ǅ",
                                  "ﬁ",
                                  "fi",
                                  "",
                                  "99999999999999999999",
                                  "a\u0308",
                                  "\xC3\xA4",
                                  "ı",
                                  "İ",
                                  "I",
                                  "i"};
    // The fixed seed repeats the same texts on every run with a given standard library, so a
    // failing pair can be reproduced.
    std::mt19937 azar(7);
    std::uniform_int_distribution<size_t> pieza(0, std::size(piezas) - 1);
    std::uniform_int_distribution<int> largo(0, 4);
    std::vector<QString> textos;
    for (const char* p : piezas)
        textos.push_back(QString::fromUtf8(p));
    textos.push_back(QString(QChar(0xD800))); // a lone surrogate
    while (textos.size() < 600) {
        QString t;
        // The loop includes 0, so a draw of 0 to 4 joins one to five pieces. Joining also creates
        // new digit runs: "2" and "010" make "2010".
        for (int k = largo(azar); k >= 0; --k)
            t += QString::fromUtf8(piezas[pieza(azar)]);
        textos.push_back(t);
    }
    const Cotejo c;
    for (const QString& a : textos)
        for (const QString& b : textos)
            ASSERT_EQ(signo(c.comparar(a, b)), signo(comparacionQt(a, b)))
                << a.toStdString() << " / " << b.toStdString();
    std::vector<QString> esperado = textos;
    std::stable_sort(esperado.begin(), esperado.end(),
                     [](const QString& a, const QString& b) { return comparacionQt(a, b) < 0; });
    EXPECT_EQ(ordenados(textos), esperado);
}

// Only the two ends are trimmed, no-break and em spaces included; a line break at an end stops the
// trimming.
TEST(Cotejo, RecortaEspaciosYTabuladoresPeroNoSaltos) {
    EXPECT_EQ(recortarEspacios(QString::fromUtf8(" \t\u00a0beat\u2003 ")), "beat");
    EXPECT_EQ(recortarEspacios("\nbeat\n"), "\nbeat\n");
    EXPECT_EQ(recortarEspacios(" \t "), "");
    EXPECT_EQ(recortarEspacios("a b"), "a b");
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
