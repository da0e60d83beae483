/*
 * Checks the JSON form of the library in both directions, and the readers of the two older files.
 * Decoding is strict: a missing, mistyped or malformed part throws Fallo and no partial library
 * comes back. Encoding yields one fixed text, compared here character by character, so a change of
 * key order or spacing breaks these tests. The version 1 readers differ in that they report a
 * missing or bad file with an empty result instead of an exception.
 */
#include "library/ArchivoBiblioteca.h"
#include "audio/Fallo.h"
#include "soporte/Temporal.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

// The lower-case id, the null bpm and the unknown key "extra" are all accepted on reading and all
// absent from the rewritten text.
const char* const pistaJson =
    R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","ruta":"/m/a.mp3","titulo":"A",)"
    R"("artista":"B","duracion":1,"esVideo":false,"bpm":null,"extra":1})";

// `resto` must supply the "cola" and "sesiones" members without a leading comma; the closing brace
// is added here.
std::string libreria(const std::string& pistas, const std::string& resto) {
    return R"({"pistas":[)" + pistas + R"(],"carpetas":["/m"],"playlists":[],"inteligentes":[],)" +
           resto + "}";
}

// The queue holds one UUID twice, in lower and in upper case: both must decode to the same id, and
// the duplicate must stay. Dates are seconds from the start of 2001 in UTC, so 86400.5 is half a
// second into 2 January.
const std::string colaYSesiones =
    R"("cola":["0f8fad5b-d9cb-469f-a165-70867728950e","0F8FAD5B-D9CB-469F-A165-70867728950E"],)"
    R"("sesiones":[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","nombre":"Sesión 1","inicio":0,)"
    R"("entradas":[{"id":"16FD2706-8BAF-433B-82EB-8C7FADA847DA",)"
    R"("pista":"0F8FAD5B-D9CB-469F-A165-70867728950E","titulo":"A","artista":"B",)"
    R"("fecha":86400.5,"plato":1}]}])";

// All six keys are present even when their lists are empty; the decoder refuses a file that leaves
// one out.
TEST(ArchivoBiblioteca, ElMasPequeno) {
    const Guardado g = archivoBiblioteca::decodificar(
        R"({"pistas":[],"carpetas":[],"playlists":[],"inteligentes":[],"cola":[],"sesiones":[]})");
    EXPECT_EQ(g, Guardado{});
    EXPECT_EQ(archivoBiblioteca::codificar(Guardado{}),
              R"({"pistas":[],"carpetas":[],"playlists":[],"inteligentes":[],"cola":[],)"
              R"("sesiones":[]})");
}

// The space and newline added after the closing brace must not count as an error. The dates are
// compared as instants, so the expected UTC values hold in whatever time zone the test runs.
TEST(ArchivoBiblioteca, LecturaYEscrituraCompletas) {
    const Guardado g = archivoBiblioteca::decodificar(
        QByteArray::fromStdString(libreria(pistaJson, colaYSesiones) + " \n"));
    ASSERT_EQ(g.pistas.size(), 1u);
    EXPECT_FALSE(g.pistas[0].bpm);
    EXPECT_EQ(g.carpetas, QStringList{"/m"});
    ASSERT_EQ(g.cola.size(), 2u);
    EXPECT_EQ(g.cola[0], g.cola[1]);
    ASSERT_EQ(g.sesiones.size(), 1u);
    const EntradaHistorial& e = g.sesiones[0].entradas.at(0);
    EXPECT_EQ(e.fecha.local(), QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), Qt::UTC));
    EXPECT_EQ(g.sesiones[0].inicio.local(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(e.plato, 1);

    const QByteArray escrito = archivoBiblioteca::codificar(g);
    // Compact, upper-case UUIDs, no null optional field, no unknown key.
    EXPECT_EQ(escrito.toStdString(),
              R"({"pistas":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","ruta":"/m/a.mp3",)"
              R"("titulo":"A","artista":"B","duracion":1,"esVideo":false}],"carpetas":["/m"],)"
              R"("playlists":[],"inteligentes":[],"cola":["0F8FAD5B-D9CB-469F-A165-70867728950E",)"
              R"("0F8FAD5B-D9CB-469F-A165-70867728950E"],"sesiones":[{"id":)"
              R"("7C9E6679-7425-40DE-944B-E07FC1F90AE7","nombre":"Sesión 1","inicio":0,)"
              R"("entradas":[{"id":"16FD2706-8BAF-433B-82EB-8C7FADA847DA","pista":)"
              R"("0F8FAD5B-D9CB-469F-A165-70867728950E","titulo":"A","artista":"B",)"
              R"("fecha":86400.5,"plato":1}]}]})");
    // The rewritten text is not the one first read, yet it must give an equal library, so a load
    // followed by a save loses nothing that the decoder kept.
    EXPECT_EQ(archivoBiblioteca::decodificar(escrito), g);
}

TEST(ArchivoBiblioteca, TodoONada) {
    const std::string sinCola =
        R"({"pistas":[],"carpetas":[],"playlists":[],"inteligentes":[],"sesiones":[]})";
    // In order: a missing key, a null and an object in place of a list, a track without its
    // duration, a bad UUID, a session without entries, a number as a folder, a playlist with only
    // id and name, a root that is not an object, cut-off and empty text, and a number beyond the
    // range of double.
    const std::string casos[] = {
        sinCola,
        libreria("", R"("cola":null,"sesiones":[])"),
        libreria("", R"("cola":{},"sesiones":[])"),
        libreria(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","ruta":"r","titulo":"t",)"
                 R"("artista":"a","esVideo":false})",
                 R"("cola":[],"sesiones":[])"),
        libreria("", R"("cola":["no-es-uuid"],"sesiones":[])"),
        libreria("", R"("cola":[],"sesiones":[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7",)"
                     R"("nombre":"x","inicio":0}])"),
        R"({"pistas":[],"carpetas":[1],"playlists":[],"inteligentes":[],"cola":[],"sesiones":[]})",
        R"({"pistas":[],"carpetas":[],"playlists":[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7",)"
        R"("nombre":"p"}],"inteligentes":[],"cola":[],"sesiones":[]})",
        "[]",
        "{",
        "",
        R"({"pistas":[{"duracion":1e999}],"carpetas":[],"playlists":[],"inteligentes":[],)"
        R"("cola":[],"sesiones":[]})",
    };
    for (const std::string& c : casos)
        EXPECT_THROW(archivoBiblioteca::decodificar(QByteArray::fromStdString(c)), Fallo) << c;
}

TEST(ArchivoBiblioteca, MuchasPistasConservanSuOrdenYUnaMalaLoInvalidaTodo) {
    Guardado g;
    // Halves are exact in binary, so the durations can be compared for equality after the trip
    // through text.
    for (int i = 0; i < 10000; ++i)
        g.pistas.push_back(Pista{.ruta = QString("/m/%1.mp3").arg(i),
                                 .titulo = QString::number(i),
                                 .artista = "A",
                                 .duracion = i + 0.5,
                                 .esVideo = false});
    QByteArray texto = archivoBiblioteca::codificar(g);
    EXPECT_EQ(archivoBiblioteca::decodificar(texto), g);

    // The 7000th track loses its duration.
    const QByteArray duracion = "\"duracion\":6999.5,";
    // Without this check, a change in how numbers or keys are written would turn the replacement
    // into a no-op. The removed text includes its comma, so the result is still valid JSON and
    // decoding fails on the missing field, not on the syntax.
    ASSERT_TRUE(texto.contains(duracion));
    texto.replace(duracion, "");
    EXPECT_THROW(archivoBiblioteca::decodificar(texto), Fallo);
}

// JSON has no way to write NaN, so encoding must throw before such a value can reach a file.
TEST(ArchivoBiblioteca, NoFinitoImpideCodificar) {
    Guardado g;
    g.sesiones.push_back(Sesion{.nombre = "s", .inicio = Fecha{NAN}});
    EXPECT_THROW(archivoBiblioteca::codificar(g), Fallo);
}

TEST(ArchivoBiblioteca, ArchivosDeLaPrimeraVersion) {
    const fs::path dir = pruebas::carpetaTemporal("v1");
    // The stream is a temporary: it truncates the old file on opening and is closed by the end of
    // the statement, so the reader that follows sees the complete new content.
    const auto escribir = [&](const char* nombre, const std::string& texto) {
        std::ofstream(dir / nombre) << texto;
    };
    EXPECT_FALSE(archivoBiblioteca::leerPistasVersion1(dir / "biblioteca.json"));
    EXPECT_FALSE(archivoBiblioteca::leerCarpetasVersion1(dir / "carpetas.json"));

    escribir("biblioteca.json", std::string("[") + pistaJson + "]");
    escribir("carpetas.json", R"(["/música", "/otra"])");
    const auto pistas = archivoBiblioteca::leerPistasVersion1(dir / "biblioteca.json");
    ASSERT_TRUE(pistas);
    EXPECT_EQ(pistas->size(), 1u);
    EXPECT_EQ(archivoBiblioteca::leerCarpetasVersion1(dir / "carpetas.json"),
              (QStringList{"/música", "/otra"}));

    // Both files are now valid JSON of the wrong shape: a track with a bad id and no other fields,
    // and an object where a list is expected.
    escribir("biblioteca.json", R"([{"id":"x"}])");
    escribir("carpetas.json", R"({"no":"lista"})");
    EXPECT_FALSE(archivoBiblioteca::leerPistasVersion1(dir / "biblioteca.json"));
    EXPECT_FALSE(archivoBiblioteca::leerCarpetasVersion1(dir / "carpetas.json"));
}

} // namespace
} // namespace tarvela
