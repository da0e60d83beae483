/*
 * Checks the key names, the Camelot codes and the matching shift of AnalisisMusical. Tonics are
 * pitch classes from 0 for C to 11 for B, and a number outside that range counts as no key: the
 * notations then give no value and the shift is 0.
 */
#include "analysis/AnalisisMusical.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(NotacionTonal, NombresYCamelotDeLasVeinticuatroTonalidades) {
    struct Fila {
        const char *mayor, *menor, *camelotMayor, *camelotMenor;
    };
    // Row t holds tonic t in both modes, so "A" stands beside "a" and not beside its relative
    // minor. One semitone up adds 7 to the Camelot number, wrapping after 12: C is 8B, so Db is 15
    // − 12 = 3B.
    constexpr Fila tabla[12] = {
        {"C", "c", "8B", "5A"},    {"Db", "c#", "3B", "12A"}, {"D", "d", "10B", "7A"},
        {"Eb", "eb", "5B", "2A"},  {"E", "e", "12B", "9A"},   {"F", "f", "7B", "4A"},
        {"F#", "f#", "2B", "11A"}, {"G", "g", "9B", "6A"},    {"Ab", "g#", "4B", "1A"},
        {"A", "a", "11B", "8A"},   {"Bb", "bb", "6B", "3A"},  {"B", "b", "1B", "10A"},
    };
    for (int t = 0; t < 12; ++t) {
        EXPECT_EQ(AnalisisMusical::nombre(t, false), std::string(tabla[t].mayor) + " major");
        EXPECT_EQ(AnalisisMusical::nombre(t, true), std::string(tabla[t].menor) + " minor");
        EXPECT_EQ(AnalisisMusical::camelot(t, false), tabla[t].camelotMayor) << t;
        EXPECT_EQ(AnalisisMusical::camelot(t, true), tabla[t].camelotMenor) << t;
    }
    for (const int t : {-1, 12, 100}) {
        for (const bool menor : {false, true}) {
            EXPECT_FALSE(AnalisisMusical::nombre(t, menor));
            EXPECT_FALSE(AnalisisMusical::camelot(t, menor));
        }
    }
}

TEST(NotacionTonal, SemitonosParaCasar) {
    struct Caso {
        int t1;
        bool m1;
        int t2;
        bool m2;
        int esperado;
    };
    // A minor key counts as its relative major, three semitones up, and the difference is brought
    // into −5 … 6: C → G is 7 − 12 = −5, and d → C is 0 − 5 = −5.
    constexpr Caso casos[] = {
        {0, false, 7, false, -5},  // C → G
        {0, false, 6, false, 6},   // C → F#: a tritone goes up
        {0, false, 9, true, 0},    // C → a (relative minor)
        {9, true, 0, false, 0},    // a → C
        {2, true, 0, false, -5},   // d → C: d must become a
        {11, false, 0, false, 1},  // B → C wraps upwards
        {0, false, 11, false, -1}, // C → B wraps downwards
        {4, true, 7, true, 3},     // e → g
        {-1, false, 0, false, 0},  // no key
        {0, false, 12, true, 0},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(AnalisisMusical::semitonosParaCasar({c.t1, c.m1}, {c.t2, c.m2}), c.esperado)
            << c.t1 << (c.m1 ? "m" : "") << " → " << c.t2 << (c.m2 ? "m" : "");
    }
}

} // namespace
} // namespace tarvela
