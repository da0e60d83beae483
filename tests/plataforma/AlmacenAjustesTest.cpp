#include "plataforma/AlmacenAjustes.h"

#include "audio/Fallo.h"
#include "plataforma/TemporalesGuardado.h"
#include "soporte/DiscoLleno.h"
#include "soporte/Temporal.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

QString texto(const fs::path& p) {
    return QString::fromStdString(p.string());
}

QByteArray contenido(const fs::path& p) {
    QFile f(texto(p));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A full disk: the write is refused with the file's name, what was stored before stays as it
// was, and the change is kept to be written with the next one that succeeds.
TEST(AlmacenQSettings, UnaEscrituraFallidaSeDiceYSeGuardaConLaSiguiente) {
    const fs::path archivo = pruebas::carpetaTemporal("ajustes") / "ajustes.ini";
    AlmacenQSettings almacen(texto(archivo));
    almacen.ponerDatos("uno", "1");
    const QByteArray antes = contenido(archivo);
    {
        pruebas::DiscoLleno lleno(8);
        try {
            almacen.ponerDatos("dos", QByteArray(300, 'x'));
            ADD_FAILURE() << "sin fallo";
        } catch (const Fallo& f) {
            EXPECT_EQ(f.mensaje(), "No se pudo escribir ajustes.ini.");
        }
        EXPECT_THROW(almacen.ponerTexto("tres", "3"), Fallo);
    }
    EXPECT_EQ(contenido(archivo), antes);
    EXPECT_EQ(almacen.datos("dos"), QByteArray(300, 'x'));
    almacen.ponerTexto("cuatro", "4");
    QSettings leido(texto(archivo), QSettings::IniFormat);
    EXPECT_EQ(leido.value("uno").toByteArray(), "1");
    EXPECT_EQ(leido.value("dos").toByteArray(), QByteArray(300, 'x'));
    EXPECT_EQ(leido.value("tres").toString(), "3");
    EXPECT_EQ(leido.value("cuatro").toString(), "4");
}

// What a save killed half-way leaves beside our files (QSaveFile's temporary, where the file
// system cannot make an unnamed one) goes at the next start; nothing that could be anyone
// else's does: other names, words a person would type, another program's files, and a
// temporary so recent that another running copy of the program may be writing it.
TEST(TemporalesGuardado, SoloLosNuestrosYViejos) {
    const fs::path c = pruebas::carpetaTemporal("temporales");
    const auto viejo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    const struct {
        const char* nombre;
        bool reciente;
        bool queda;
    } casos[] = {
        {"sampler.json.qWeRtY", false, false},
        {"sampler.json.AbcDef", false, false},
        {"biblioteca2.json.ZZzzZZ", false, false},
        {"sampler.json.HoyNoo", true, true},  // a save under way
        {"sampler.json", false, true},        // the file itself
        {"sampler.json.backup", false, true}, // a person's copy
        {"sampler.json.BACKUP", false, true},
        {"sampler.json.Viejos", false, true},
        {"sampler.json.AbcDe", false, true},   // five letters
        {"sampler.json.AbcDe1", false, true},  // not a letter
        {"sampler.json.AbcDefg", false, true}, // seven letters
        {"otro.json.qWeRtY", false, true},     // not one of ours
        {".sampler.json.qWeRtY", false, true},
    };
    for (const auto& k : casos) {
        std::ofstream(c / k.nombre) << "[";
        if (!k.reciente) fs::last_write_time(c / k.nombre, viejo);
    }
    fs::create_directory(c / "biblioteca2.json.QwErTy");
    fs::create_symlink(c / "sampler.json", c / "sampler.json.LinKed");
    fs::last_write_time(c / "biblioteca2.json.QwErTy", viejo);

    quitarTemporalesDeGuardado(c, {"sampler.json", "biblioteca2.json"});
    for (const auto& k : casos)
        EXPECT_EQ(fs::exists(c / k.nombre), k.queda) << k.nombre;
    EXPECT_TRUE(fs::is_directory(c / "biblioteca2.json.QwErTy"));
    EXPECT_TRUE(fs::is_symlink(c / "sampler.json.LinKed"));
}

// The settings store at start: its own leftover temporaries go, and its lock when the process
// that held it is gone (QSettings itself would only notice at its next write).
TEST(AlmacenQSettings, AlEmpezarQuitaSusRestos) {
    const fs::path c = pruebas::carpetaTemporal("restos");
    const fs::path archivo = c / "ajustes.ini";
    const fs::path cerrojo = c / "ajustes.ini.lock";
    const auto viejo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const char* n : {"ajustes.ini.PqRsTu", "otro.ini.PqRsTu"}) {
        std::ofstream(c / n) << "[General]";
        fs::last_write_time(c / n, viejo);
    }
    // A lock whose owner was killed: a process that no longer runs.
    const pid_t hijo = ::fork();
    if (hijo == 0) ::_exit(0);
    ASSERT_GT(hijo, 0);
    ::waitpid(hijo, nullptr, 0);
    std::ofstream(cerrojo) << hijo << '\n'
                           << QCoreApplication::applicationName().toStdString() << '\n'
                           << QSysInfo::machineHostName().toStdString() << '\n';
    AlmacenQSettings almacen(texto(archivo));
    EXPECT_FALSE(fs::exists(c / "ajustes.ini.PqRsTu"));
    EXPECT_TRUE(fs::exists(c / "otro.ini.PqRsTu"));
    EXPECT_FALSE(fs::exists(cerrojo));
    almacen.ponerTexto("a", "1");
    EXPECT_EQ(QSettings(texto(archivo), QSettings::IniFormat).value("a").toString(), "1");

    // A lock of a process that runs (this one, as another copy of the program would) stays,
    // however old.
    std::ofstream(cerrojo) << ::getpid() << '\n'
                           << QCoreApplication::applicationName().toStdString() << '\n'
                           << QSysInfo::machineHostName().toStdString() << '\n';
    fs::last_write_time(cerrojo, viejo);
    AlmacenQSettings otro(texto(archivo));
    EXPECT_TRUE(fs::exists(cerrojo));
    EXPECT_EQ(otro.texto("a"), "1");
    fs::remove(cerrojo);
}

} // namespace
} // namespace tarvela
