/*
 * Exercises the folder side of the library: the tree read from disk, track counts per folder,
 * adding and removing roots, the list of recordings and overlapping rescans. Root paths and the
 * selection change inside the call, but the trees in raices() arrive later from background work,
 * so the tests wait for them with esperarHasta(). The last test runs that background work by hand
 * to fix the order in which two rescans end.
 */
#include "library/Biblioteca.h"
#include "soporte/ColaManual.h"
#include "soporte/Temporal.h"
#include "soporteBiblioteca.h"

#include <gtest/gtest.h>

#include <thread>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

std::vector<QString> nombres(const Carpeta& c) {
    std::vector<QString> r;
    if (c.hijos)
        for (const Carpeta& h : *c.hijos)
            r.push_back(h.nombre);
    return r;
}

Pista pistaEn(const QString& ruta) {
    Pista p{.ruta = ruta, .titulo = "t", .artista = "", .duracion = 1, .esVideo = false};
    p.bpm = 120; // analysed: no background analysis for it
    p.tonica = 0;
    return p;
}

class CarpetasTest : public ::testing::Test {
protected:
    CarpetasTest() { pruebas::localeEspanol(); }
    fs::path dir = pruebas::carpetaTemporal("carpetas");
    fs::path musica = pruebas::carpetaTemporal("musica");
};

TEST_F(CarpetasTest, ArbolOrdenadoSinOcultasNiEnlaces) {
    for (const char* n : {"Beta", "alpha", "Track 10", "Track 2", ".oculta", "alpha/dentro"})
        fs::create_directories(musica / n);
    fs::create_directory_symlink(musica / "Beta", musica / "enlace");
    std::ofstream(musica / "archivo.mp3") << "x";

    const Carpeta raiz = Biblioteca::arbol(q(musica) + "/");
    EXPECT_EQ(raiz.ruta, q(musica));
    EXPECT_EQ(raiz.nombre, q(musica.filename()));
    // Case does not decide the order, so alpha precedes Beta although B has the lower code, and
    // digit runs compare by value, so 2 precedes 10.
    EXPECT_EQ(nombres(raiz), (std::vector<QString>{"alpha", "Beta", "Track 2", "Track 10"}));
    const Carpeta& alpha = (*raiz.hijos)[0];
    EXPECT_EQ(alpha.ruta, q(musica / "alpha"));
    EXPECT_EQ(nombres(alpha), (std::vector<QString>{"dentro"}));
    // A leaf has hijos unset rather than set to an empty list; the loop in the next test ends on
    // that.
    EXPECT_FALSE((*raiz.hijos)[1].hijos);
    EXPECT_FALSE(Biblioteca::arbol(q(musica / "no-existe")).hijos);
}

TEST_F(CarpetasTest, DiezNivelesBajoLaRaiz) {
    fs::path p = musica;
    for (int i = 1; i <= 12; ++i)
        p /= "n" + std::to_string(i);
    fs::create_directories(p);
    Carpeta c = Biblioteca::arbol(q(musica));
    int niveles = 0;
    while (c.hijos) {
        ASSERT_EQ(c.hijos->size(), 1u);
        // The child lives inside c.hijos, so it is copied out first; assigning it straight to c
        // would destroy the source in the middle of the assignment.
        Carpeta h = (*c.hijos)[0];
        c = std::move(h);
        ++niveles;
    }
    // Of the twelve nested folders n1 to n10 appear. n10 has n11 on disk, yet its hijos stays
    // unset, which ends the loop.
    EXPECT_EQ(niveles, 10);
    EXPECT_EQ(c.nombre, "n10");
}

TEST_F(CarpetasTest, ConteoPorCarpeta) {
    Biblioteca b(dir);
    b.ponerPistas({pistaEn("/M/a/b/x.mp3"), pistaEn("/M/a/y.mp3"), pistaEn("/z.mp3")});
    // x.mp3 counts for /M/a/b, /M/a and /M, y.mp3 for /M/a and /M, which gives 1, 2 and 2. The
    // folder of /z.mp3 is the file system root, which gets no entry.
    const QHash<QString, int> esperado{{"/M/a/b", 1}, {"/M/a", 2}, {"/M", 2}};
    EXPECT_EQ(b.conteo(), esperado);

    // Moving a track's file moves its count.
    b.actualizar(b.pistas()[1].id, [](Pista& p) { p.ruta = "/N/y.mp3"; });
    const QHash<QString, int> movido{{"/M/a/b", 1}, {"/M/a", 1}, {"/M", 1}, {"/N", 1}};
    EXPECT_EQ(b.conteo(), movido);
    b.contar();
    EXPECT_EQ(b.conteo(), movido);
}

TEST_F(CarpetasTest, ConteoDeMuchasCarpetas) {
    // Thousands of folders, tracks of one folder together and apart, at several depths.
    std::vector<Pista> pistas;
    QHash<QString, int> esperado;
    for (int i = 0; i < 6000; ++i) {
        // Neighbours share a folder, as i = 4, 5 and 7 in /M/0/1, while i = 0 and i = 5700 meet
        // again far apart in /M/0/x/0.
        const QString carpeta = i % 3 ? QString("/M/%1/%2").arg(i / 400 % 7).arg(i / 4)
                                      : QString("/M/%1/x/%2").arg(i % 5).arg(i % 1900);
        pistas.push_back(pistaEn(carpeta + "/t.mp3"));
        // /M/1/x/6 adds one to itself, /M/1/x, /M/1 and /M; the next cut leaves an empty text and
        // ends the loop.
        for (QString c = carpeta; c.size() > 1; c = c.left(c.lastIndexOf(u'/')))
            ++esperado[c];
    }
    Biblioteca b(dir);
    b.ponerPistas(std::move(pistas));
    EXPECT_EQ(b.conteo(), esperado);
}

TEST_F(CarpetasTest, AgregarPorUnEnlaceGuardaElDestino) {
    fs::create_directories(musica / "sub");
    const fs::path enlace = pruebas::carpetaTemporal("enlaces") / "mi musica";
    fs::create_directory_symlink(musica, enlace);
    Biblioteca b(dir);
    ASSERT_TRUE(pruebas::esperarHasta([&] { return b.analizando() == 0 && !b.importando(); }));
    // Start-up work is over and saved, so that a pending save seen below comes from the added
    // folder.
    b.guardarYa();

    b.agregarCarpeta(QUrl::fromLocalFile(q(enlace)));
    EXPECT_EQ(b.rutasRaiz(), QStringList{q(musica)});
    EXPECT_EQ(b.seleccion(), SeleccionBiblioteca::carpeta(q(musica)));
    EXPECT_TRUE(b.pendienteGuardar());
    ASSERT_TRUE(pruebas::esperarHasta([&] { return b.raices().size() == 1; }));
    EXPECT_EQ(b.raices()[0].ruta, q(musica));
    EXPECT_EQ(nombres(b.raices()[0]), std::vector<QString>{"sub"});

    // Already a root, through either path: nothing appended, no save, still selected.
    b.guardarYa();
    b.ponerSeleccion(SeleccionBiblioteca::todas());
    b.agregarCarpeta(QUrl::fromLocalFile(q(musica)));
    b.agregarCarpeta(QUrl::fromLocalFile(q(enlace)));
    EXPECT_EQ(b.rutasRaiz(), QStringList{q(musica)});
    EXPECT_FALSE(b.pendienteGuardar());
    EXPECT_EQ(b.seleccion(), SeleccionBiblioteca::carpeta(q(musica)));

    // No address: nothing becomes a root.
    b.agregarCarpeta(QUrl());
    b.agregarCarpeta(QUrl("https://example.com/musica"));
    EXPECT_EQ(b.rutasRaiz(), QStringList{q(musica)});
}

TEST_F(CarpetasTest, QuitarUnaRaizQuitaSusPistas) {
    // Music is a text prefix of Music2, so matching tracks by prefix without the separator would
    // also remove c.mp3.
    const QString m = q(musica / "Music"), m2 = q(musica / "Music2");
    fs::create_directories(musica / "Music");
    fs::create_directories(musica / "Music2");
    Biblioteca b(dir);
    b.ponerRutasRaiz({m, m2, "/no/existe"});
    b.ponerPistas({pistaEn(m + "/a.mp3"), pistaEn(m + "/sub/b.mp3"), pistaEn(m2 + "/c.mp3")});
    b.refrescar();
    // A root that is gone has no tree, but stays a root.
    ASSERT_TRUE(pruebas::esperarHasta([&] { return b.raices().size() == 2; }));
    EXPECT_EQ(b.rutasRaiz().size(), 3);
    b.ponerSeleccion(SeleccionBiblioteca::carpeta(m2));
    b.guardarYa();
    b.deshacer().limpiar();

    b.quitarCarpeta(m);
    EXPECT_EQ(b.rutasRaiz(), (QStringList{m2, "/no/existe"}));
    ASSERT_EQ(b.pistas().size(), 1u);
    EXPECT_EQ(b.pistas()[0].ruta, m2 + "/c.mp3");
    EXPECT_EQ(b.seleccion(), SeleccionBiblioteca::todas()); // Music2 begins with Music
    EXPECT_TRUE(b.pendienteGuardar());
    EXPECT_FALSE(b.deshacer().puedeDeshacer());
    ASSERT_TRUE(pruebas::esperarHasta([&] { return b.raices().size() == 1; }));
    EXPECT_EQ(b.raices()[0].ruta, m2);
}

TEST_F(CarpetasTest, GrabacionesDeLaMasNueva) {
    const fs::path g = Rutas::grabaciones();
    fs::remove_all(g);
    fs::create_directories(g);
    for (const char* n : {"a.WAV", "c.txt", "d.mp3", "b.m4a", ".oculta.mov"}) {
        std::ofstream(g / n) << "x";
        // The pause keeps the file times apart, since the order by age rests on them.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Biblioteca b(dir);
    std::vector<QString> vistas;
    for (const QUrl& u : b.grabaciones())
        vistas.push_back(u.fileName());
    // The last file written comes first. c.txt and d.mp3 are left out, the extension's case does
    // not matter, and a hidden file counts here, unlike a hidden folder in the tree.
    EXPECT_EQ(vistas, (std::vector<QString>{".oculta.mov", "b.m4a", "a.WAV"}));
    fs::remove_all(g);
    b.refrescarGrabaciones();
    EXPECT_TRUE(b.grabaciones().empty());
}

} // namespace
} // namespace tarvela

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Two rescans in flight: the older one finishes last and must not put back the roots it
// was started with.
TEST_F(CarpetasTest, UnRescanViejoNoPisaAlNuevo) {
    const fs::path grande = musica / "Grande", chica = musica / "Chica";
    fs::create_directories(grande / "d");
    fs::create_directories(chica / "sub");
    const auto fondo = std::make_shared<pruebas::ColaManual>();
    Biblioteca b(dir, nullptr, fondo);
    // Work queued by the constructor has to go first, or pendientes() would not count just the two
    // rescans.
    fondo->ejecutarTodo();
    QCoreApplication::processEvents();

    b.ponerRutasRaiz({q(grande)});
    b.refrescar();
    b.ponerRutasRaiz({q(chica)});
    b.refrescar();
    ASSERT_EQ(fondo->pendientes(), 2u);
    // The newest task, the scan of Chica, runs and delivers first; the older scan of Grande then
    // ends last, and its result has to be dropped.
    fondo->ejecutarUltimo();
    QCoreApplication::processEvents();
    fondo->ejecutarTodo();
    QCoreApplication::processEvents();
    ASSERT_EQ(b.raices().size(), 1u);
    EXPECT_EQ(b.raices()[0].ruta, q(chica));
}

} // namespace
} // namespace tarvela
