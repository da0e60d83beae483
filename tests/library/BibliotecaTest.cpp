#include "library/Biblioteca.h"
#include "soporte/ColaManual.h"
#include "soporte/DiscoLleno.h"
#include "soporte/Temporal.h"
#include "soporte/TemporizadorManual.h"
#include "soporteBiblioteca.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;
using pruebas::escribirTexto;
using pruebas::leerJson;
using pruebas::leerTexto;

const char* const idA = "0F8FAD5B-D9CB-469F-A165-70867728950E";

std::string pistaJson(const char* id, const char* titulo, const std::string& extra = "") {
    return std::string(R"({"id":")") + id + R"(","ruta":"/m/)" + titulo + R"(.mp3","titulo":")" +
           titulo + R"(","artista":"B","duracion":1,"esVideo":false)" + extra + "}";
}

std::string libreria(const std::string& pistas) {
    return R"({"pistas":[)" + pistas +
           R"(],"carpetas":["/m"],"playlists":[],"inteligentes":[],"cola":[],"sesiones":[]})";
}

class BibliotecaTest : public ::testing::Test {
protected:
    fs::path dir = pruebas::carpetaTemporal("biblioteca");
    fs::path archivo = dir / "biblioteca2.json";
    // For the delayed saves: the timer, and the executor of the background writes. Rescans
    // wait on a queue never run, so that none changes the library while a test waits for
    // its writes.
    std::shared_ptr<pruebas::TemporizadorManual> t =
        std::make_shared<pruebas::TemporizadorManual>();
    std::shared_ptr<pruebas::ColaManual> escritura = std::make_shared<pruebas::ColaManual>();
    std::shared_ptr<pruebas::ColaManual> fondo = std::make_shared<pruebas::ColaManual>();

    // Time goes by, and the background writes that fall due in it are done.
    void avanzar(int ms) {
        t->avanzar(std::chrono::milliseconds(ms));
        pruebas::terminarGuardados(*escritura);
    }
    // The saves that fall due in that time are sent, and the job that makes room for the
    // first snapshot is done: the write is then waiting on the executor.
    void enviarGuardado(int ms) {
        t->avanzar(std::chrono::milliseconds(ms));
        if (escritura->ejecutar()) QCoreApplication::processEvents();
        ASSERT_EQ(escritura->pendientes(), 1u);
    }
    // A library read from its file, with one new playlist whose write waits on the executor.
    std::unique_ptr<Biblioteca> conEscrituraEnEspera() {
        escribirTexto(archivo, libreria(pistaJson(idA, "A")));
        auto b = std::make_unique<Biblioteca>(dir, t, fondo, escritura);
        b->nuevaPlaylist("P1", {});
        enviarGuardado(1000);
        return b;
    }
    int playlistsGuardadas() const { return leerJson(archivo)["playlists"].toArray().size(); }
};

TEST_F(BibliotecaTest, PrimerArranqueVacio) {
    Biblioteca b(dir);
    EXPECT_TRUE(b.pistas().empty());
    ASSERT_EQ(b.sesiones().size(), 1u);
    EXPECT_TRUE(b.sesiones()[0].nombre.startsWith(u"Sesión "));
    EXPECT_TRUE(b.sesiones()[0].entradas.empty());
    EXPECT_TRUE(b.pendienteGuardar());
    EXPECT_EQ(b.archivo(), archivo);
    EXPECT_FALSE(fs::exists(archivo));

    b.guardarYa();
    EXPECT_FALSE(b.pendienteGuardar());
    const QJsonObject o = leerJson(archivo);
    for (const char* clave : {"pistas", "carpetas", "playlists", "inteligentes", "cola"})
        EXPECT_EQ(o[clave].toArray().size(), 0) << clave;
    EXPECT_EQ(o["sesiones"].toArray().size(), 1);
    EXPECT_EQ(o.size(), 6);
}

TEST_F(BibliotecaTest, CargaUnArchivoLegible) {
    const std::string libro =
        R"({"pistas":[)" + pistaJson(idA, "A") +
        R"(],"carpetas":["/m","/n"],"playlists":[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7",)"
        R"("nombre":"P","pistas":[]}],"inteligentes":[],"cola":[")" +
        idA +
        R"("],"sesiones":[{"id":"16FD2706-8BAF-433B-82EB-8C7FADA847DA","nombre":"Vieja",)"
        R"("inicio":0,"entradas":[]}]})";
    escribirTexto(archivo, libro);
    escribirTexto(dir / "biblioteca.json",
                  "[" + pistaJson("7C9E6679-7425-40DE-944B-E07FC1F90AE7", "V1") + "]");
    Biblioteca b(dir);
    ASSERT_EQ(b.pistas().size(), 1u);
    EXPECT_EQ(b.pistas()[0].titulo, "A");
    EXPECT_EQ(b.rutasRaiz(), (QStringList{"/m", "/n"}));
    EXPECT_EQ(b.playlists().size(), 1u);
    EXPECT_EQ(b.cola().size(), 1u);
    // The old empty session gives way to the new one.
    ASSERT_EQ(b.sesiones().size(), 1u);
    EXPECT_NE(b.sesiones()[0].nombre, "Vieja");
    EXPECT_EQ(b.indice().value(QUuid::fromString(QString(idA))), 0);
    EXPECT_FALSE(b.archivoApartado());
}

TEST_F(BibliotecaTest, MigraLaPrimeraVersion) {
    const std::string v1 =
        "[" + pistaJson(idA, "A", R"(,"hotCues":[1,null,3,4])") + "," +
        pistaJson("7C9E6679-7425-40DE-944B-E07FC1F90AE7", "B", R"(,"hotCues":[])") + "]";
    escribirTexto(dir / "biblioteca.json", v1);
    escribirTexto(dir / "carpetas.json", R"(["/música"])");
    {
        Biblioteca b(dir);
        ASSERT_EQ(b.pistas().size(), 2u);
        const std::vector<std::optional<PuntoCue>> esperadas{
            PuntoCue{1, "", 0}, std::nullopt, PuntoCue{3, "", 0}, PuntoCue{4, "", 0},
            std::nullopt,       std::nullopt, std::nullopt,       std::nullopt};
        EXPECT_EQ(b.pistas()[0].cues, esperadas);
        EXPECT_FALSE(b.pistas()[0].hotCues);
        EXPECT_EQ(b.pistas()[1].cues, std::vector<std::optional<PuntoCue>>(4));
        EXPECT_EQ(b.rutasRaiz(), QStringList{"/música"});
        b.guardarYa();
    }
    EXPECT_EQ(leerTexto(archivo).find("hotCues"), std::string::npos);
    // The first-version files are only read.
    EXPECT_EQ(leerTexto(dir / "biblioteca.json"), v1);
    EXPECT_EQ(leerTexto(dir / "carpetas.json"), R"(["/música"])");
    Biblioteca otra(dir);
    EXPECT_EQ(otra.pistas().size(), 2u);
    EXPECT_EQ(otra.pistas()[0].cues->size(), 8u);
}

TEST_F(BibliotecaTest, MigracionParcial) {
    escribirTexto(dir / "biblioteca.json", "[" + pistaJson(idA, "A") + "]");
    {
        Biblioteca b(dir);
        EXPECT_EQ(b.pistas().size(), 1u);
        EXPECT_TRUE(b.rutasRaiz().isEmpty());
    }
    escribirTexto(dir / "biblioteca.json", "[{}]");
    escribirTexto(dir / "carpetas.json", R"(["/m"])");
    Biblioteca b(dir);
    EXPECT_TRUE(b.pistas().empty());
    EXPECT_EQ(b.rutasRaiz(), QStringList{"/m"});
}

TEST_F(BibliotecaTest, ArchivoIlegibleSeApartaAntesDeGuardar) {
    // A cue without colour makes the whole file unreadable.
    const std::string malo = libreria(pistaJson(idA, "A", R"(,"cues":[{"tiempo":1,"nombre":""}])"));
    escribirTexto(archivo, malo);
    escribirTexto(dir / "biblioteca.json", "[" + pistaJson(idA, "Vieja") + "]");
    Biblioteca b(dir);
    ASSERT_EQ(b.pistas().size(), 1u);
    EXPECT_EQ(b.pistas()[0].titulo, "Vieja");
    EXPECT_EQ(leerTexto(archivo), malo);

    b.guardarYa();
    ASSERT_TRUE(b.archivoApartado());
    const fs::path apartado = *b.archivoApartado();
    EXPECT_EQ(apartado.parent_path(), dir);
    EXPECT_TRUE(apartado.filename().string().starts_with("biblioteca2 ilegible "));
    EXPECT_EQ(apartado.extension(), ".json");
    EXPECT_EQ(leerTexto(apartado), malo);
    EXPECT_EQ(leerJson(archivo)["pistas"].toArray()[0].toObject()["titulo"].toString(), "Vieja");

    // Later saves write over the new file only.
    b.guardarYa();
    int ficheros = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++ficheros;
    EXPECT_EQ(ficheros, 3);
}

TEST_F(BibliotecaTest, SesionesQueSeGuardan) {
    Biblioteca b(dir);
    const Sesion actual = b.sesiones()[0];
    const Sesion llena{.nombre = "Llena", .inicio = Fecha{1}, .entradas = {EntradaHistorial{}}};
    const Sesion vacia{.nombre = "Vacía", .inicio = Fecha{2}};
    b.ponerSesiones({actual, llena, vacia});
    b.guardarYa();
    const QJsonArray guardadas = leerJson(archivo)["sesiones"].toArray();
    ASSERT_EQ(guardadas.size(), 2);
    EXPECT_EQ(guardadas[0].toObject()["nombre"].toString(), actual.nombre);
    EXPECT_EQ(guardadas[1].toObject()["nombre"].toString(), "Llena");
    EXPECT_EQ(b.sesiones().size(), 3u);

    b.ponerSesiones({});
    b.guardarYa();
    EXPECT_EQ(leerJson(archivo)["sesiones"].toArray().size(), 0);

    // A new launch keeps only sessions with entries besides its own new one.
    b.ponerSesiones({actual, llena, vacia});
    b.guardarYa();
    Biblioteca otra(dir);
    ASSERT_EQ(otra.sesiones().size(), 2u);
    EXPECT_EQ(otra.sesiones()[1].nombre, "Llena");
}

TEST_F(BibliotecaTest, ActualizarYBuscar) {
    const char* idB = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";
    escribirTexto(archivo, libreria(pistaJson(idA, "Primera") + "," + pistaJson(idB, "B") + "," +
                                    pistaJson(idA, "Gemela")));
    Biblioteca b(dir);
    b.guardarYa();
    ASSERT_EQ(b.pistas().size(), 3u);
    const QUuid a = QUuid::fromString(QString(idA));
    EXPECT_EQ(b.pista(a)->titulo, "Primera");
    EXPECT_EQ(b.indice().size(), 2);
    EXPECT_FALSE(b.pista(QUuid::createUuid()));

    bool llamado = false;
    b.actualizar(QUuid::createUuid(), [&](Pista&) { llamado = true; });
    EXPECT_FALSE(llamado);
    EXPECT_FALSE(b.pendienteGuardar());

    int cambios = 0;
    QObject::connect(&b, &Biblioteca::cambio, [&] { ++cambios; });
    b.actualizar(a, [](Pista& p) {
        p.valoracion = 5;
        p.bpm = NAN; // refused: the track keeps no tempo
    });
    EXPECT_EQ(cambios, 1);
    EXPECT_TRUE(b.pendienteGuardar());
    EXPECT_EQ(b.pistas()[0].valoracion, 5);
    EXPECT_FALSE(b.pistas()[0].bpm);
    EXPECT_FALSE(b.pistas()[2].valoracion);
    b.guardarYa();
    EXPECT_EQ(leerJson(archivo)["pistas"].toArray()[0].toObject()["valoracion"].toInt(), 5);

    // A changed id moves the index with it.
    const QUuid nuevo = QUuid::createUuid();
    b.actualizar(QUuid::fromString(QString(idB)), [&](Pista& p) { p.id = nuevo; });
    EXPECT_EQ(b.indice().value(nuevo, -1), 1);
    EXPECT_FALSE(b.indice().contains(QUuid::fromString(QString(idB))));
}

TEST_F(BibliotecaTest, GuardarEnUnaCarpetaQueYaNoExiste) {
    const fs::path sub = dir / "sub";
    fs::create_directories(sub);
    Biblioteca b(sub);
    fs::remove_all(sub);
    b.guardarYa(); // no message, no exception
    EXPECT_FALSE(fs::exists(sub));
}

TEST_F(BibliotecaTest, GuardadoUnSegundoTrasElPrimerCambio) {
    Biblioteca b(dir, t, fondo, escritura);
    // The start-up save.
    avanzar(999);
    EXPECT_FALSE(fs::exists(archivo));
    avanzar(1);
    ASSERT_FALSE(b.pendienteGuardar());
    const ino_t primero = pruebas::inodo(archivo);
    ASSERT_NE(primero, 0u);

    // Ten changes over 0.9 s: one write, one second after the first of them, not postponed by
    // the later ones.
    for (int i = 0; i < 10; ++i) {
        if (i > 0) avanzar(100);
        b.nuevaPlaylist(QString("P%1").arg(i), {});
    }
    avanzar(99);
    EXPECT_TRUE(b.pendienteGuardar());
    EXPECT_EQ(pruebas::inodo(archivo), primero);
    avanzar(1);
    EXPECT_FALSE(b.pendienteGuardar());
    const ino_t segundo = pruebas::inodo(archivo);
    EXPECT_NE(segundo, primero);
    EXPECT_EQ(leerJson(archivo)["playlists"].toArray().size(), 10);
    avanzar(1200);
    EXPECT_EQ(pruebas::inodo(archivo), segundo);

    // A save made at once in the middle of a burst: the next change is written one second
    // after itself, not when the earlier burst's save falls due.
    b.nuevaPlaylist("Q1", {});
    avanzar(500);
    b.guardarYa();
    const ino_t tercero = pruebas::inodo(archivo);
    b.nuevaPlaylist("Q2", {});
    avanzar(500);
    EXPECT_TRUE(b.pendienteGuardar());
    EXPECT_EQ(pruebas::inodo(archivo), tercero);
    avanzar(500);
    EXPECT_FALSE(b.pendienteGuardar());
    EXPECT_EQ(leerJson(archivo)["playlists"].toArray().size(), 12);
    EXPECT_EQ(t->pendientes(), 0u);
}

// A library read from its file is not written again at start (the new session is empty and
// kept only in memory); the shutdown's save writes only a change not yet in the file, and a
// change whose save failed is written then.
TEST_F(BibliotecaTest, SoloSeGuardaLoQueCambio) {
    escribirTexto(archivo, libreria(pistaJson(idA, "A")));
    const ino_t leido = pruebas::inodo(archivo);
    Biblioteca b(dir, t, fondo, escritura);
    QStringList fallos;
    QObject::connect(&b, &Biblioteca::guardadoFallido, [&](const QString& m) { fallos << m; });
    ASSERT_EQ(b.pistas().size(), 1u);
    EXPECT_FALSE(b.pendienteGuardar());
    EXPECT_FALSE(b.cambiosSinGuardar());
    avanzar(1500);
    b.guardarAlSalir();
    EXPECT_EQ(pruebas::inodo(archivo), leido);

    b.nuevaPlaylist("P", {});
    EXPECT_TRUE(b.cambiosSinGuardar());
    {
        pruebas::DiscoLleno lleno(16);
        avanzar(1000);
    }
    EXPECT_FALSE(b.pendienteGuardar());
    EXPECT_TRUE(b.cambiosSinGuardar());
    EXPECT_EQ(fallos, QStringList{"No se pudo escribir biblioteca2.json."});
    EXPECT_EQ(pruebas::inodo(archivo), leido);
    b.guardarAlSalir();
    EXPECT_FALSE(b.cambiosSinGuardar());
    EXPECT_EQ(leerJson(archivo)["playlists"].toArray().size(), 1);
}

TEST_F(BibliotecaTest, DestruirNoGuarda) {
    {
        Biblioteca b(dir, t);
        b.alaCola({QUuid::createUuid()});
    }
    EXPECT_EQ(t->pendientes(), 1u);
    t->avanzar(std::chrono::milliseconds(1100));
    EXPECT_FALSE(fs::exists(archivo));
}

// A change while the write of the one before is still running: its save is taken when that
// write is back, whose success leaves the library unsaved, and the file ends with both.
TEST_F(BibliotecaTest, DosCambiosSeguidosDejanElMasNuevo) {
    const auto b = conEscrituraEnEspera();
    b->nuevaPlaylist("P2", {});
    t->avanzar(std::chrono::milliseconds(1000));
    EXPECT_EQ(escritura->pendientes(), 1u) << "one write at a time";

    escritura->ejecutar();
    EXPECT_EQ(playlistsGuardadas(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(b->cambiosSinGuardar());
    ASSERT_EQ(escritura->pendientes(), 1u);
    escritura->ejecutar();
    QCoreApplication::processEvents();
    EXPECT_EQ(playlistsGuardadas(), 2);
    EXPECT_FALSE(b->cambiosSinGuardar());
    EXPECT_FALSE(b->pendienteGuardar());
}

// A save at once while a background write still waits to start: that older snapshot never
// lands on the newer file.
TEST_F(BibliotecaTest, UnaEscrituraViejaNoPisaLaNueva) {
    const auto b = conEscrituraEnEspera();
    b->nuevaPlaylist("P2", {});
    b->guardarYa();
    const ino_t nuevo = pruebas::inodo(archivo);
    EXPECT_EQ(playlistsGuardadas(), 2);
    pruebas::terminarGuardados(*escritura);
    EXPECT_EQ(pruebas::inodo(archivo), nuevo);
    EXPECT_FALSE(b->cambiosSinGuardar());

    // The next delayed save goes on as usual.
    b->nuevaPlaylist("P3", {});
    avanzar(1000);
    EXPECT_EQ(playlistsGuardadas(), 3);
    EXPECT_FALSE(b->cambiosSinGuardar());
}

// On the library's own queue, at background priority: the shutdown's save waits for the
// write in flight and leaves nothing unsaved.
TEST_F(BibliotecaTest, AlSalirConUnaEscrituraEnCurso) {
    Biblioteca b(dir, t, fondo);
    QStringList fallos;
    QObject::connect(&b, &Biblioteca::guardadoFallido, [&](const QString& m) { fallos << m; });
    b.nuevaPlaylist("P", {});
    t->avanzar(std::chrono::milliseconds(1000));
    b.guardarAlSalir();
    EXPECT_EQ(playlistsGuardadas(), 1);
    EXPECT_FALSE(b.cambiosSinGuardar());
    QCoreApplication::processEvents();
    EXPECT_FALSE(b.cambiosSinGuardar());
    EXPECT_TRUE(fallos.isEmpty());
}

// The library goes with a write sent: a write waiting on an executor keeps its own snapshot
// and still writes it; one on the library's own queue is finished before the library is
// gone. Their results find no library.
TEST_F(BibliotecaTest, DestruirConUnaEscrituraPendiente) {
    conEscrituraEnEspera().reset();
    pruebas::terminarGuardados(*escritura);
    EXPECT_EQ(playlistsGuardadas(), 1);

    const fs::path otra = dir / "otra";
    fs::create_directories(otra);
    {
        Biblioteca b(otra, t, fondo);
        b.nuevaPlaylist("Q", {});
        t->avanzar(std::chrono::milliseconds(1000));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(leerJson(otra / "biblioteca2.json")["playlists"].toArray().size(), 1);
}

TEST_F(BibliotecaTest, Extensiones) {
    EXPECT_EQ(Biblioteca::extensiones().size(), 12);
    for (const char* e :
         {"mp3", "m4a", "aac", "wav", "aif", "aiff", "aifc", "caf", "flac", "mp4", "m4v", "mov"})
        EXPECT_TRUE(Biblioteca::extensiones().contains(e)) << e;
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
