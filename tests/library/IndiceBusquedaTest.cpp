/*
 * Checks substring search over the text fields of tracks held in an IndiceBusqueda. hacer() builds
 * the index from a list, cambiar() replaces one track in it, and contiene() looks in the track at
 * a given position. Search texts go through formaDeBusqueda first, which is what makes case and
 * canonical form irrelevant.
 */
#include "library/IndiceBusqueda.h"
#include "library/vistaTexto.h"

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Whether the title holds the search text, through the index as the track list uses it.
bool contiene(const char* titulo, const char* buscado) {
    IndiceBusqueda i;
    i.hacer({Pista{.ruta = "/r",
                   .titulo = QString::fromUtf8(titulo),
                   .artista = "",
                   .duracion = 1,
                   .esVideo = false}});
    // The text made by formaDeBusqueda is a temporary that lives until the end of this statement,
    // so it outlasts the search that reads it.
    return i.contiene(0, vistaTexto(formaDeBusqueda(QString::fromUtf8(buscado))));
}

TEST(IndiceBusqueda, MayusculasNoCuentanAcentosSi) {
    struct Caso {
        const char* texto;
        const char* buscado;
        bool contiene;
    };
    // Some rows guard particular traps. In "aaab", the search for "aab" fails at position 0 on its
    // third letter and must resume at 1, not after the letters already matched. "ß" is not
    // expanded to "ss", and an empty search matches.
    const Caso casos[] = {
        {"Heartbeat", "beat", true},
        {"Heartbeat", "BEAT", true},
        {"rock", "ROCK", true},
        {"Canción", "cancion", false},
        {"Canción", "CANCIÓN", true},
        {"ÉXITO", "éxito", true},
        {"ab", "abc", false},
        {"", "a", false},
        {"Straße", "STRASSE", false},
        {"x", "", true},
        {"aaab", "aab", true},
        {"Ωmega", "ωMEGA", true},
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", true}, // beyond the first plane
        // Canonically equivalent texts match alike: a decomposed accent, as some file
        // systems hand names over, and the precomposed one.
        {"Cancio\xCC\x81n", "canción", true},
        {"Canción", "cancio\xCC\x81n", true},
        {"CANCIO\xCC\x81N", "canción", true},
        {"Cancio\xCC\x81n", "cancion", false},
        {"Cancio\xCC\x81n", "cancio", false},
        {"Ame\xCC\x81lie", "amé", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(contiene(c.texto, c.buscado), c.contiene) << c.texto << " / " << c.buscado;
}

TEST(IndiceBusqueda, CadaCampoPorSeparado) {
    // Title and artist are chosen so that joining them directly would give "abcd", which does
    // contain "bc".
    Pista p{.ruta = "/r", .titulo = "ab", .artista = "cd", .duracion = 1, .esVideo = false};
    p.genero = "Rock";
    IndiceBusqueda i;
    i.hacer(
        {p, Pista{.ruta = "/s", .titulo = "x", .artista = "y", .duracion = 1, .esVideo = false}});
    const auto busca = [&](size_t pista, const char* t) {
        return i.contiene(pista, vistaTexto(formaDeBusqueda(QString::fromUtf8(t))));
    };
    EXPECT_TRUE(busca(0, "rock"));
    EXPECT_TRUE(busca(0, "cd"));
    EXPECT_FALSE(busca(0, "bc")); // a match never spans two fields
    EXPECT_FALSE(busca(0, "x"));
    EXPECT_TRUE(busca(1, "x"));
    EXPECT_FALSE(busca(1, "rock"));
}

TEST(IndiceBusqueda, UnaPistaCambiadaSeBuscaPorLoNuevo) {
    std::vector<Pista> pistas;
    for (int i = 0; i < 20000; ++i)
        pistas.push_back(Pista{.ruta = "/r",
                               .titulo = QString("Tema %1").arg(i),
                               .artista = "A",
                               .duracion = 1,
                               .esVideo = false});
    IndiceBusqueda indice;
    indice.hacer(pistas);
    const auto busca = [&](size_t i, const char* t) {
        return indice.contiene(i, vistaTexto(formaDeBusqueda(QString::fromUtf8(t))));
    };
    EXPECT_TRUE(busca(12345, "tema 12345"));
    pistas[12345].titulo = "Otra cosa";
    pistas[12345].genero = "Jazz";
    // The index is told of the edit explicitly, with the position and the whole new track;
    // changing pistas alone would not reach it, as hacer() has already run.
    indice.cambiar(12345, pistas[12345]);
    EXPECT_FALSE(busca(12345, "tema"));
    EXPECT_TRUE(busca(12345, "jazz"));
    EXPECT_TRUE(busca(12346, "tema 12346"));
    // Many changes: each is found until the index has to be made again.
    for (size_t i = 0; i < 5000 && indice.hecho(); ++i) {
        pistas[i].titulo = QString("Nuevo %1").arg(i);
        indice.cambiar(i, pistas[i]);
        // cambiar() may itself be the call that turns hecho() false, so it is asked again before
        // searching. The final check requires that to happen within these 5000 changes.
        if (indice.hecho()) {
            ASSERT_TRUE(busca(i, "nuevo")) << i;
        }
    }
    EXPECT_FALSE(indice.hecho());
}

} // namespace
} // namespace tarvela
