#include "plataforma/AlmacenAjustes.h"

#include "audio/Fallo.h"
#include "plataforma/TemporalesGuardado.h"
#include "plataforma/formatoIni.h"
#include "soporte/DiscoLleno.h"
#include "soporte/Temporal.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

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

// A disk that takes only part of the new file: a process whose file-size limit is a little
// below the file's size gets EFBIG in the middle of the save. The file stays byte for byte as
// it was, the store says so, and the change waits in memory for the next save that can be
// made.
TEST(AlmacenQSettings, UnGuardadoCortadoDejaElArchivoComoEstaba) {
    const fs::path archivo = pruebas::carpetaTemporal("cortado") / "ajustes.ini";
    {
        AlmacenQSettings almacen(texto(archivo));
        almacen.ponerDatos("preferencias.v2", QByteArray(3000, 'p'));
        almacen.ponerTexto("disposicion", "dosPlatos");
    }
    const QByteArray antes = contenido(archivo);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        int estado = 0;
        try {
            AlmacenQSettings almacen(texto(archivo));
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite{};
            ::getrlimit(RLIMIT_FSIZE, &limite);
            const rlimit libre = limite;
            limite.rlim_cur = rlim_t(antes.size() - 200);
            ::setrlimit(RLIMIT_FSIZE, &limite);
            try {
                almacen.ponerTexto("disposicion", "cuatroPlatos");
                estado = 1;
            } catch (const Fallo& f) {
                estado = f.mensaje() == "No se pudo escribir ajustes.ini." ? 0 : 2;
            }
            if (almacen.texto("disposicion") != "cuatroPlatos") estado = 3;
            if (contenido(archivo) != antes) estado = 4;
            ::setrlimit(RLIMIT_FSIZE, &libre);
            almacen.ponerTexto("atajos.activos", "false");
        } catch (...) {
            estado = 5;
        }
        ::_exit(estado);
    }
    ASSERT_GT(hijo, 0);
    int estado = -1;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    // 1: the save was said to succeed; 2: with another message; 3: the change was lost from
    // memory; 4: the file changed.
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    QSettings leido(texto(archivo), QSettings::IniFormat);
    EXPECT_EQ(leido.value("disposicion").toString(), "cuatroPlatos");
    EXPECT_EQ(leido.value("atajos.activos").toString(), "false");
    EXPECT_EQ(leido.value("preferencias.v2").toByteArray(), QByteArray(3000, 'p'));
}

// Users' settings files were written by QSettings: what it writes reads back the same, and the
// program writes the very bytes it would, escapes, quotes, sections and order included.
TEST(FormatoIni, ComoLoEscribeQSettings) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += char(b);
    const std::vector<std::pair<QString, QVariant>> valores = {
        {u"preferencias.v2"_s, QByteArray(R"({"a":1,"b":"x y"})")},
        {u"disposicion"_s, u"dosPlatos"_s},
        {u"vacio"_s, QString()},
        {u"bytesVacios"_s, QByteArray()},
        {u"todosLosBytes"_s, todos},
        {u"cifraTrasEscape"_s, QByteArray("\x01"
                                          "1a\x7f"
                                          "F\0"
                                          "7",
                                          7)},
        {u"espacios"_s, u"  fuera y dentro  "_s},
        {u"separadores"_s, u"a;b,c=d"_s},
        {u"comillas"_s, uR"(dice "hola" \ y \n)"_s},
        {u"controles"_s, u"\t\n\r\a\b\f\v\x1\x1f fin"_s},
        {u"nulo"_s, QString::fromUtf16(u"a\0b", 3)},
        {u"arroba"_s, u"@ByteArray(no)"_s},
        {u"unicode"_s, u"Mezcla · ñandú 🎧 \x7f"_s},
        {u"clave con espacios/y barra"_s, u"1"_s},
        {u"General/x"_s, u"2"_s},
        {u"zona/ancho"_s, u"230.5"_s},
        {u"zona/alto%"_s, u"3"_s},
        {u"ñ/€"_s, u"4"_s},
    };
    const fs::path carpeta = pruebas::carpetaTemporal("ini");
    {
        QSettings s(texto(carpeta / "qt.ini"), QSettings::IniFormat);
        for (const auto& [clave, valor] : valores)
            s.setValue(clave, valor);
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }
    ini::Entradas nuestras;
    for (const auto& [clave, valor] : valores)
        nuestras[clave] = ini::codificar(valor);
    const QByteArray deQt = contenido(carpeta / "qt.ini");
    EXPECT_EQ(ini::escribir(nuestras).toStdString(), deQt.toStdString());

    const ini::Entradas leidas = ini::leer(deQt);
    EXPECT_EQ(leidas.size(), valores.size());
    for (const auto& [clave, valor] : valores) {
        SCOPED_TRACE(clave.toStdString());
        ASSERT_EQ(leidas.count(clave), 1u);
        const QVariant v = ini::decodificar(leidas.at(clave));
        if (valor.typeId() == QMetaType::QByteArray)
            EXPECT_EQ(v.toByteArray(), valor.toByteArray());
        else
            EXPECT_EQ(v.toString(), valor.toString());
    }
}

// A file edited by hand, or by another program: every key QSettings finds, the program finds
// with the same value, read as text and as bytes.
TEST(FormatoIni, LeeLoQueLeeQSettings) {
    const QByteArray archivo = "\xEF\xBB\xBF; un comentario\r\n"
                               "\r\n"
                               "[General]\r\n"
                               "  sangria = valor con espacios   \r\n"
                               "lista=uno, dos ,\"tres, cuatro\"\n"
                               "listaArroba=@@uno,@ByteArray(dos)\n"
                               "comillas=\"  entre comillas  \" y fuera  \n"
                               "continua=primera\\\nsegunda\n"
                               "comentario=antes ; despues\n"
                               "invalido=@Invalid()\n"
                               "doble=@@arroba\n"
                               "hex=\\x41\\x4g\\101\\q\n"
                               "escapeFinal=a  \\x41\n"
                               "repetida=1\n"
                               "repetida=2\n"
                               "sin igual\n"
                               "multilinea=\"a\n"
                               "b\"\n"
                               "[%General]\n"
                               "x=seccion general\n"
                               "[Otra%20seccion]\n"
                               "clave\\barra=\\\"1\\\"\n"
                               "[general]\n"
                               "enGeneral=otra vez\n"
                               "barraFinal=b  \\";
    const fs::path ruta = pruebas::carpetaTemporal("ini") / "mano.ini";
    {
        QFile f(texto(ruta));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(archivo);
    }
    QSettings s(texto(ruta), QSettings::IniFormat);
    const ini::Entradas leidas = ini::leer(archivo);
    QStringList claves;
    for (const auto& [clave, valor] : leidas)
        claves.append(clave);
    QStringList deQt = s.allKeys();
    deQt.sort();
    EXPECT_EQ(claves, deQt);
    for (const QString& clave : deQt) {
        SCOPED_TRACE(clave.toStdString());
        const auto it = leidas.find(clave);
        ASSERT_NE(it, leidas.end());
        const QVariant nuestro = ini::decodificar(it->second), suyo = s.value(clave);
        EXPECT_EQ(nuestro.isValid(), suyo.isValid());
        EXPECT_EQ(nuestro.toString(), suyo.toString());
        EXPECT_EQ(nuestro.toByteArray(), suyo.toByteArray());
        EXPECT_EQ(nuestro.toStringList(), suyo.toStringList());
    }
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

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
