/*
 * Checks how cache keys are built for audio files, where the program keeps its data, cache and
 * settings, and that an error carries its message. The key tests go from the exact text (path,
 * size, time) to its hash, using real files with controlled times. The folder test starts a helper
 * program once per environment and compares the lines it prints, so this process's own environment
 * stays unchanged. Its runs share one user settings path, so their order matters.
 */
#include "audio/Fallo.h"
#include "audio/Rutas.h"
#include "soporte/Temporal.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

TEST(Rutas, TextoDeLaClave) {
    struct Caso {
        int64_t tamano;
        double tiempo;
        const char* texto;
    };
    const Caso casos[] = {
        {123, 99.5, "/Music/tema.mp3|123|99.5"},
        {0, 0.0, "/Music/tema.mp3|0|0.0"},
        {7, 12.0, "/Music/tema.mp3|7|12.0"},
        {7, 12.25, "/Music/tema.mp3|7|12.25"},
        {7, 1.0e21, "/Music/tema.mp3|7|1000000000000000000000.0"},
        {7, 1765880000.123456789, "/Music/tema.mp3|7|1765880000.1234567"},
        {7, 1e-7, "/Music/tema.mp3|7|0.0000001"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Rutas::textoClave("/Music/tema.mp3", c.tamano, c.tiempo), c.texto);
}

TEST(Rutas, ClaveDeArchivos) {
    const fs::path dir = pruebas::carpetaTemporal("clave");
    const fs::path a = dir / "tema ñ.mp3";
    std::ofstream(a) << std::string(123, 'x');
    // Entry 0 is the access time, left alone by UTIME_OMIT; entry 1 is the modification time, 99 s
    // plus 500000000 ns. With the 123 bytes written above, the key text must end in "|123|99.5".
    struct timespec tiempos[2] = {{0, UTIME_OMIT}, {99, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, a.c_str(), tiempos, 0), 0);

    const std::string k = Rutas::clave(a);
    // Twelve bytes of the SHA-256 digest give 24 lowercase hex digits.
    EXPECT_TRUE(std::regex_match(k, std::regex("[0-9a-f]{24}"))) << k;
    const QByteArray texto = QByteArray::fromStdString(a.string() + "|123|99.5");
    EXPECT_EQ(k, QCryptographicHash::hash(texto, QCryptographicHash::Sha256)
                     .left(12)
                     .toHex()
                     .toStdString());
    EXPECT_EQ(Rutas::clave(a), k);

    // A missing file is keyed by its path with size and time 0.
    const fs::path falta = dir / "no-existe.wav";
    const QByteArray textoFalta = QByteArray::fromStdString(falta.string() + "|0|0.0");
    EXPECT_EQ(Rutas::clave(falta), QCryptographicHash::hash(textoFalta, QCryptographicHash::Sha256)
                                       .left(12)
                                       .toHex()
                                       .toStdString());

    // Touching or copying the file gives a new key.
    const fs::path copia = dir / "copia.mp3";
    fs::copy_file(a, copia);
    // The copy gets the same size and modification time as the original, so only its path can make
    // the key differ.
    ASSERT_EQ(utimensat(AT_FDCWD, copia.c_str(), tiempos, 0), 0);
    EXPECT_NE(Rutas::clave(copia), k);
    struct timespec otro[2] = {{0, UTIME_OMIT}, {100, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, a.c_str(), otro, 0), 0);
    EXPECT_NE(Rutas::clave(a), k);
}

// One string per line of the helper's output, in the order it prints them.
struct Sonda {
    std::string soporte, cache, ajustes, existe;
};

// The probe runs in a folder of its own: an empty data variable means the current folder.
Sonda sondear(const QProcessEnvironment& entorno, const fs::path& carpeta) {
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setWorkingDirectory(QString::fromStdString(carpeta.string()));
    p.start(QStringLiteral(TARVELA_BIN "/sonda_rutas"), {});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QStringList l = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // The four lines are indexed below, so a helper that failed to start or printed too little
    // ends here with a failure and empty strings.
    if (l.size() < 4) {
        ADD_FAILURE() << "la sonda no respondió";
        return {};
    }
    return {l[0].toStdString(), l[1].toStdString(), l[2].toStdString(), l[3].toStdString()};
}

TEST(Rutas, VariableDeDatosEnUnProcesoHijo) {
    const fs::path dir = pruebas::carpetaTemporal("entorno");
    const std::string cacheUsuario = (fs::path(getenv("XDG_CACHE_HOME")) / "Tarvela DJ").string();
    const fs::path ajustesUsuario = fs::path(getenv("XDG_CONFIG_HOME")) / "Tarvela DJ/ajustes.ini";

    QProcessEnvironment conVariable = QProcessEnvironment::systemEnvironment();
    // Neither "nueva" nor "datos" is made here, so "existe" shows that the helper created both
    // levels. The cache is expected to stay in the user's folder.
    conVariable.insert("TARVDJ_DATOS", QString::fromStdString((dir / "nueva/datos").string()));
    const Sonda s = sondear(conVariable, dir);
    EXPECT_EQ(s.soporte, (dir / "nueva/datos").string());
    EXPECT_EQ(s.existe, "existe");
    EXPECT_EQ(s.cache, cacheUsuario);
    EXPECT_EQ(s.ajustes, (dir / "nueva/datos/ajustes-prueba.ini").string());
    EXPECT_TRUE(fs::exists(dir / "nueva/datos/ajustes-prueba.ini"));
    EXPECT_FALSE(fs::exists(ajustesUsuario));

    // A store that cannot be created still never falls back to the user's settings.
    QProcessEnvironment imposible = QProcessEnvironment::systemEnvironment();
    // /dev/null is not a directory, so no folder can be created below it.
    imposible.insert("TARVDJ_DATOS", "/dev/null/datos");
    EXPECT_EQ(sondear(imposible, dir).ajustes, "/dev/null/datos/ajustes-prueba.ini");
    EXPECT_FALSE(fs::exists(ajustesUsuario));

    // Empty still counts as set: the folder is the current one.
    QProcessEnvironment vacia = QProcessEnvironment::systemEnvironment();
    vacia.insert("TARVDJ_DATOS", "");
    EXPECT_EQ(sondear(vacia, dir).ajustes, (dir / "ajustes-prueba.ini").string());
    EXPECT_FALSE(fs::exists(ajustesUsuario));

    // This run has to come last: it creates the user's settings file, whose absence the earlier
    // runs check.
    QProcessEnvironment sin = QProcessEnvironment::systemEnvironment();
    sin.remove("TARVDJ_DATOS");
    const Sonda u = sondear(sin, dir);
    EXPECT_EQ(u.soporte, (fs::path(getenv("XDG_DATA_HOME")) / "Tarvela DJ").string());
    EXPECT_EQ(u.ajustes, ajustesUsuario.string());
    EXPECT_TRUE(fs::exists(ajustesUsuario));
}

TEST(Rutas, CarpetasDeMusicaSeRecrean) {
    const fs::path g = Rutas::grabaciones();
    EXPECT_EQ(g.filename(), "Grabaciones");
    EXPECT_EQ(g.parent_path().filename(), "Tarvela DJ");
    // The recordings folder has already been requested once, so finding it again shows that it is
    // created on later calls too. This deletes the whole parent folder, so the test needs a home
    // of its own.
    fs::remove_all(g.parent_path());
    EXPECT_TRUE(fs::is_directory(Rutas::samples()));
    EXPECT_TRUE(fs::is_directory(Rutas::grabaciones()));
}

TEST(Fallo, ElMensajeEsLaDescripcion) {
    try {
        throw Fallo("No se encuentra el archivo");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No se encuentra el archivo");
    }
}

} // namespace
} // namespace tarvela
