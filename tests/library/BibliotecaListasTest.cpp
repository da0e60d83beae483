/*
 * Checks how a library edits its playlists, play queue and play history, and how a session is
 * named and exported as CSV. The list tests share a fixture that opens a library on a temporary
 * folder; they change it through its methods and read the result back through its getters. Saving
 * clears the pending-save flag, so a save placed just before an edit ties the flag read afterwards
 * to that edit. The export tests take a session, built in place or decoded from JSON text, and
 * compare the whole CSV text.
 */
#include "audio/Fallo.h"
#include "library/ArchivoBiblioteca.h"
#include "library/Biblioteca.h"
#include "library/Sesion.h"
#include "library/historialCSV.h"
#include "soporte/Temporal.h"
#include "soporteBiblioteca.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

class ListasTest : public ::testing::Test {
protected:
    // Must stay declared before the library: members are initialised in declaration order, and the
    // library opens this folder.
    fs::path dir = pruebas::carpetaTemporal("listas");
    Biblioteca b{dir};
    // Random ids with no track behind them: playlists and the queue accept ids the library does
    // not hold.
    QUuid a = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid();

    // Gives an empty list both for an unknown playlist and for one without tracks, so a check that
    // expects tracks also proves the playlist exists.
    std::vector<QUuid> pistasDe(const QUuid& playlist) const {
        for (const Playlist& p : b.playlists())
            if (p.id == playlist) return p.pistas;
        return {};
    }
};

TEST_F(ListasTest, CrearYAgregar) {
    const QUuid p = b.nuevaPlaylist("Mía", {a, a, c});
    ASSERT_EQ(b.playlists().size(), 1u);
    EXPECT_EQ(b.playlists()[0].nombre, "Mía");
    EXPECT_EQ(pistasDe(p), (std::vector<QUuid>{a, a, c}));

    b.guardarYa();
    // Creation keeps the repeated track, but adding skips those already present: {a, a, c} plus
    // {d, c, a} gains only d.
    b.agregarA(p, {d, c, a});
    EXPECT_EQ(pistasDe(p), (std::vector<QUuid>{a, a, c, d}));
    EXPECT_TRUE(b.pendienteGuardar());
    // An unknown playlist id is ignored rather than creating a playlist, and neither creating nor
    // adding leaves anything to undo.
    b.agregarA(QUuid::createUuid(), {d});
    EXPECT_EQ(b.playlists().size(), 1u);
    EXPECT_FALSE(b.deshacer().puedeDeshacer());
}

TEST_F(ListasTest, QuitarYDeshacer) {
    const QUuid p = b.nuevaPlaylist("P", {a, c, a, d});
    // Removal takes out every occurrence of the id, so {a, c, a, d} becomes {c, d}; undo must
    // bring back both copies in their old places.
    b.quitarDe(p, {a});
    EXPECT_EQ(pistasDe(p), (std::vector<QUuid>{c, d}));
    ASSERT_TRUE(b.deshacer().puedeDeshacer());
    EXPECT_EQ(b.deshacer().nombreDeshacer(), "");
    b.guardarYa();
    b.deshacer().deshacer();
    EXPECT_EQ(pistasDe(p), (std::vector<QUuid>{a, c, a, d}));
    EXPECT_TRUE(b.pendienteGuardar());
    // The restoring handler registers no redo.
    EXPECT_FALSE(b.deshacer().puedeRehacer());

    // Registered even when nothing was removed; no action for an unknown playlist.
    b.quitarDe(p, {QUuid::createUuid()});
    EXPECT_TRUE(b.deshacer().puedeDeshacer());
    // Uses up the action left by the empty removal, so that the next check speaks only of the
    // unknown playlist.
    b.deshacer().deshacer();
    b.quitarDe(QUuid::createUuid(), {a});
    EXPECT_FALSE(b.deshacer().puedeDeshacer());

    // Undo after the playlist was deleted does nothing.
    b.quitarDe(p, {c});
    // Replaces the playlists while the undo action for one of them is still registered.
    b.ponerPlaylists({});
    b.deshacer().deshacer();
    EXPECT_TRUE(b.playlists().empty());
}

TEST_F(ListasTest, Cola) {
    b.guardarYa();
    b.alaCola({a, c});
    // The queue, unlike adding to a playlist, appends a track that is already in it.
    b.alaCola({a});
    EXPECT_EQ(b.cola(), (std::vector<QUuid>{a, c, a}));
    EXPECT_TRUE(b.pendienteGuardar());
}

TEST_F(ListasTest, Historial) {
    const Pista uno{.id = a,
                    .ruta = "/m/1.mp3",
                    .titulo = "Uno",
                    .artista = "X",
                    .duracion = 1,
                    .esVideo = false};
    const Pista dos{.id = c,
                    .ruta = "/m/2.mp3",
                    .titulo = "Dos",
                    .artista = "Y",
                    .duracion = 1,
                    .esVideo = false};
    b.registrarEnHistorial(uno, 0);
    b.registrarEnHistorial(uno, 1); // same track on another deck: not again
    ASSERT_EQ(b.sesiones()[0].entradas.size(), 1u);
    b.registrarEnHistorial(dos, 1);
    // A repeat is refused only against the latest entry: with another track played in between, the
    // first one is recorded again, giving three entries.
    b.registrarEnHistorial(uno, 2);
    const auto& e = b.sesiones()[0].entradas;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].pista, c);
    EXPECT_EQ(e[1].titulo, "Dos");
    EXPECT_EQ(e[1].artista, "Y");
    EXPECT_EQ(e[1].plato, 1);
    EXPECT_EQ(e[2].plato, 2);
    // The entry took its time from an earlier reading of the clock, hence the margin of a few
    // seconds.
    EXPECT_LE(std::abs(e[2].fecha.segundos - Fecha::ahora().segundos), 5);

    // With no sessions the first played track opens one.
    b.ponerSesiones({});
    b.registrarEnHistorial(dos, 3);
    ASSERT_EQ(b.sesiones().size(), 1u);
    EXPECT_TRUE(b.sesiones()[0].nombre.startsWith(u"Sesión "));
    ASSERT_EQ(b.sesiones()[0].entradas.size(), 1u);
    EXPECT_EQ(b.sesiones()[0].entradas[0].plato, 3);
}

// A session's name reads in Spanish whatever language the system or the default locale
// speaks (the tests run in UTC).
TEST(Sesion, ElNombreEnEspanolSeaCualSeaElIdioma) {
    // The default locale is shared by the whole process, so it is kept here and put back after the
    // loop; the checks inside are EXPECT, which do not return early and skip that.
    const QLocale antes;
    for (const char* idioma : {"en_US", "de_DE", "C"}) {
        SCOPED_TRACE(idioma);
        QLocale::setDefault(QLocale(QString::fromLatin1(idioma)));
        const auto en = [](int anio, int mes, int dia, int h, int m) {
            return Sesion::nombrePara(
                Fecha::desde(QDateTime(QDate(anio, mes, dia), QTime(h, m), Qt::UTC)));
        };
        EXPECT_EQ(en(2026, 12, 17, 21, 5), u"Sesión 17 dic 2026, 21:05");
        EXPECT_EQ(en(2027, 1, 2, 0, 0), u"Sesión 2 ene 2027, 00:00");
    }
    QLocale::setDefault(antes);
}

TEST_F(ListasTest, DosArranquesSinTocarNadaDejanUnaSesion) {
    b.guardarYa();
    {
        // Reads the file holding the first library's empty session, drops that session and saves
        // its own in its place, so empty sessions do not pile up from one start to the next.
        Biblioteca otra(dir);
        otra.guardarYa();
    }
    Biblioteca tercera(dir);
    EXPECT_EQ(tercera.sesiones().size(), 1u);
}

// Whatever a stored entry holds that the reader accepts is exported: a date no calendar
// shows leaves its time empty, the greatest deck index still counts from 1.
TEST(HistorialCSV, ValoresExtremosDelArchivo) {
    // Takes the numbers as text, so that the extremes reach the decoder exactly as written here.
    const auto entrada = [](const std::string& fecha, const std::string& plato) {
        return R"({"id":"16FD2706-8BAF-433B-82EB-8C7FADA847DA",)"
               R"("pista":"0F8FAD5B-D9CB-469F-A165-70867728950E","titulo":"A","artista":"B",)"
               R"("fecha":)" +
               fecha + R"(,"plato":)" + plato + "}";
    };
    const std::string json =
        R"({"pistas":[],"carpetas":[],"playlists":[],"inteligentes":[],"cola":[],)"
        R"("sesiones":[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","nombre":"S","inicio":0,)"
        R"("entradas":[)" +
        entrada("1e303", "2147483647") + "," + entrada("-1e303", "-2147483648") + "," +
        entrada("252423993599.999", "0") + "," + entrada("252423993600", "0") + "," +
        entrada("-63114076800", "0") + "," + entrada("-63114076800.001", "0") + "]}]}";
    const Guardado g = archivoBiblioteca::decodificar(QByteArray::fromStdString(json));
    ASSERT_EQ(g.sesiones.size(), 1u);
    // Adding 1 to the deck must not overflow 32 bits: 2147483647 gives 2147483648. The dates sit
    // on both sides of each limit: 252423993599.999 loses its fraction and shows the last second
    // of 9999, while a thousandth more leaves the time empty.
    EXPECT_EQ(historialCSV(g.sesiones[0]).toStdString(), "Hora,Título,Artista,Plato\n"
                                                         ",\"A\",\"B\",2147483648\n"
                                                         ",\"A\",\"B\",-2147483647\n"
                                                         "9999-12-31 23:59:59,\"A\",\"B\",1\n"
                                                         ",\"A\",\"B\",1\n"
                                                         "-0001-12-30 00:00:00,\"A\",\"B\",1\n"
                                                         ",\"A\",\"B\",1\n");
}

TEST(HistorialCSV, Bytes) {
    // 2026-01-02 21:05:09 UTC (the tests run in UTC).
    const double t = QDateTime(QDate(2026, 1, 2), QTime(21, 5, 9), Qt::UTC).toSecsSinceEpoch() -
                     Fecha::desdeEpoca + 0.75;
    Sesion s{.nombre = "S"};
    s.entradas = {
        EntradaHistorial{.titulo = "Song A", .artista = "B", .fecha = Fecha{t}, .plato = 1},
        EntradaHistorial{.titulo = "Dijo \"hola\", adiós",
                         .artista = "Ñ\nZ",
                         .fecha = Fecha{t + 60},
                         .plato = 0},
    };
    const fs::path dir = pruebas::carpetaTemporal("csv");
    Biblioteca::exportarCSV(s, dir / "h.csv");
    // Fractions of a second are cut, not rounded: 9.75 shows as 09. Inside quoted fields a quote
    // is doubled, while commas and line breaks stay as they are.
    EXPECT_EQ(pruebas::leerTexto(dir / "h.csv"),
              "Hora,Título,Artista,Plato\n"
              "2026-01-02 21:05:09,\"Song A\",\"B\",2\n"
              "2026-01-02 21:06:09,\"Dijo \"\"hola\"\", adiós\",\"Ñ\nZ\",1\n");

    Biblioteca::exportarCSV(Sesion{}, dir / "vacia.csv");
    EXPECT_EQ(pruebas::leerTexto(dir / "vacia.csv"), "Hora,Título,Artista,Plato\n");

    // A destination that cannot be written: an error, and no file left behind.
    EXPECT_THROW(Biblioteca::exportarCSV(s, dir / "no-existe" / "h.csv"), Fallo);
    EXPECT_FALSE(fs::exists(dir / "no-existe"));
    int ficheros = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++ficheros;
    // Just the two successful exports: a partial file left in this folder by the failed one would
    // raise the count.
    EXPECT_EQ(ficheros, 2);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
