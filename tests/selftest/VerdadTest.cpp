/*
 * Checks a beat grid held as a list of times: turning seconds into a fractional beat index and
 * back, building the grid from JSON text or a file, and deriving the JSON path from a track's
 * path. The expected figures are worked out by hand from small grids, so a failure points at the
 * conversion or the parser.
 */
#include "selftest/Verdad.h"

#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Beats at 0, 0.5, up to 3.5 s, so beat n lies at n / 2 seconds.
Verdad cadaMedioSegundo() {
    Verdad v;
    v.bpm = 120;
    for (int i = 0; i < 8; ++i)
        v.beats.push_back(0.5 * i);
    return v;
}

TEST(Verdad, IndiceYTiempoDeBeat) {
    const Verdad v = cadaMedioSegundo();
    EXPECT_DOUBLE_EQ(v.vb(1.25), 2.5);
    EXPECT_DOUBLE_EQ(v.vt(2.5), 1.25);
    // Outside the beats, the first and last segments go on.
    EXPECT_DOUBLE_EQ(v.vb(-0.5), -1);
    EXPECT_DOUBLE_EQ(v.vt(-1), -0.5);
    // One second past the last beat (7, at 3.5 s) is two more half-second beats: 9.
    EXPECT_DOUBLE_EQ(v.vb(4.5), 9);
    EXPECT_DOUBLE_EQ(v.vt(9), 4.5);

    // An uneven grid: each segment has its own length.
    Verdad w;
    w.beats = {0, 1, 1.5, 3};
    // 1.25 s is halfway from beat 1 (1 s) to beat 2 (1.5 s), hence 1.5.
    EXPECT_DOUBLE_EQ(w.vb(1.25), 1.5);
    EXPECT_DOUBLE_EQ(w.vt(w.vb(2.25)), 2.25);
    EXPECT_DOUBLE_EQ(w.vt(2.5), 2.25);
}

TEST(Verdad, LecturaDelArchivo) {
    struct Caso {
        const char* json;
        bool valida;
    };
    const Caso casos[] = {
        {R"({"bpm": 120, "beats": [0.5, 1.0, 1.5], "fuente": "a mano"})", true},
        {R"({"bpm": 120, "beats": [0, 1]})", true},
        {R"({"beats": [0, 1]})", false},
        {R"({"bpm": 120})", false},
        {R"({"bpm": "120", "beats": [0, 1]})", false},
        {R"({"bpm": 120, "beats": [0, "1"]})", false},
        {R"([120, [0, 1]])", false},
        {"no es json", false},
        // No segment to measure along.
        {R"({"bpm": 120, "beats": []})", false},
        {R"({"bpm": 120, "beats": [3.5]})", false},
        {R"({"bpm": 120, "beats": [0, 0.5, 0.5, 1]})", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.json);
        const auto v = Verdad::desdeJson(QByteArray(c.json));
        EXPECT_EQ(v.has_value(), c.valida);
    }
    const auto v = Verdad::desdeJson(R"({"bpm": 128.5, "beats": [0.25, 0.75]})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->bpm, 128.5);
    EXPECT_EQ(v->beats, (std::vector<double>{0.25, 0.75}));

    const auto carpeta = pruebas::carpetaTemporal("verdad");
    // The unnamed stream is destroyed when the statement ends, so the file is flushed and closed
    // before it is read.
    std::ofstream(carpeta / "tema.json") << R"({"bpm": 100, "beats": [0, 0.6]})";
    EXPECT_TRUE(Verdad::leer(carpeta / "tema.json"));
    EXPECT_FALSE(Verdad::leer(carpeta / "falta.json"));
}

TEST(Verdad, ArchivoJuntoALaPista) {
    EXPECT_EQ(Verdad::archivoDe("/m/tema.mp3"), "/m/tema.json");
    // Only the last extension is replaced.
    EXPECT_EQ(Verdad::archivoDe("/m/tema.v2.mp3"), "/m/tema.v2.json");
    EXPECT_EQ(Verdad::archivoDe("/m.d/tema"), "/m.d/tema.json");
}

} // namespace
} // namespace tarvela
