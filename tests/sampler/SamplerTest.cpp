#include "sampler/Sampler.h"

#include "audio/Fallo.h"
#include "audio/MezcladorRT.h"
#include "plataforma/EscritorWavFlotante.h"
#include "soporte/DiscoLleno.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "soporteSampler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace Qt::StringLiterals;
using pruebas::conArchivoSampler;
using pruebas::MotorPrueba;

constexpr const char* esenciales[] = {"Air horn",   "Siren", "Laser",  "Rewind",
                                      "Scratch",    "Riser", "Impact", "Bell",
                                      "Sweep down", "Zap",   "Boom",   "Applause"};
constexpr const char* bateria[] = {"Kick", "Snare", "Clap", "Hi-hat", "Open hat", "Tom",
                                   "Rim",  "Crash", "808",  "Shaker", "Cowbell",  "Snap"};

QByteArray presetJson(const char* id, const char* nombre, const QByteArray& pads,
                      const char* propio = R"("propio":true)") {
    return QByteArray(R"({"id":")") + id + R"(","nombre":")" + nombre + R"(","pads":[)" + pads +
           "]" + (*propio ? QByteArray(",") + propio : QByteArray()) + "}";
}

QByteArray padJson(const char* nombre, const char* extra = "") {
    return QByteArray(R"({"nombre":")") + nombre + R"(","color":2,"volumen":0.5,"mantener":false)" +
           extra + "}";
}

QByteArray pads(int n) {
    QByteArray r;
    for (int i = 0; i < n; ++i)
        r += (i ? "," : "") + padJson(QByteArray::number(i).constData());
    return r;
}

constexpr const char* idA = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr const char* idB = "7f9619ff-8b86-d011-b42d-00c04fc964ff";

TEST(Sampler, PrimerArranqueSinArchivoInstalaLosDosKits) {
    MotorPrueba m;
    Sampler& s = m->sampler();
    EXPECT_TRUE(s.presets().empty());
    EXPECT_FALSE(s.actual());
    for (const PadSampler& p : s.pads())
        EXPECT_EQ(p, PadSampler());
    EXPECT_TRUE(pruebas::muestrasDelPad(m.motor(), 0).empty());

    m.ejecutarTrabajos();
    ASSERT_EQ(s.presets().size(), 2u);
    const auto comprobar = [&](const PresetSampler& p, const char* nombre, int kit,
                               const char* const(&etiquetas)[12]) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(p.nombre, QString::fromUtf8(nombre));
        EXPECT_FALSE(p.propio);
        ASSERT_EQ(p.pads.size(), 12u);
        for (int j = 0; j < 12; ++j) {
            const PadSampler esperado{QString::fromUtf8(etiquetas[j]),
                                      std::nullopt,
                                      QString::number(kit) + u':' + QString::number(j),
                                      j % 9,
                                      1.0,
                                      false};
            EXPECT_EQ(p.pads[size_t(j)], esperado) << j;
        }
    };
    comprobar(s.presets()[0], "Esenciales", 0, esenciales);
    comprobar(s.presets()[1], "Batería", 1, bateria);
    EXPECT_NE(s.presets()[0].id, s.presets()[1].id);
    EXPECT_EQ(s.actual(), s.presets()[0].id);
    ASSERT_EQ(s.incluidos().size(), 2u);
    for (int i = 0; i < Sampler::numPads; ++i) {
        EXPECT_EQ(s.pads()[size_t(i)], s.presets()[0].pads[size_t(i)]);
        EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), i), s.incluidos()[0][size_t(i)].muestras);
        EXPECT_EQ(pruebas::posicionDelPad(m.motor(), i), -1);
    }
    EXPECT_FALSE(std::filesystem::exists(pruebas::archivoSamplerDe(m)));
}

TEST(ArchivoSampler, UnDocumentoDanadoNoSeLeeEnAbsoluto) {
    const QByteArray bien = presetJson(idA, "A", pads(12));
    EXPECT_EQ(archivoSampler::decodificar("[" + bien + "]").size(), 1u);
    EXPECT_TRUE(archivoSampler::decodificar("[]").empty());
    const QByteArray casos[] = {
        "",
        "{",
        "{}",
        "[" + bien + "," + presetJson(idB, "B", pads(2), "") + "]", // second lacks "propio"
        "[" + presetJson(idA, "A", padJson("x", R"(,"color":1.5)")) + "]",
        "[" + presetJson(idA, "A", R"({"nombre":"x","volumen":1,"mantener":false})") + "]",
        "[" + presetJson("no-es-un-uuid", "A", pads(1)) + "]",
        "[" + presetJson(idA, "A", padJson("x", R"(,"archivo":3)")) + "]",
    };
    for (const QByteArray& bytes : casos)
        EXPECT_THROW(archivoSampler::decodificar(bytes), Fallo) << bytes.toStdString();
}

// A pad's numbers are read into what they mean: a gain from silence to full level, one of the
// nine pad colours. A hand-edited 1e308 never reaches the mixer as an infinite gain.
TEST(ArchivoSampler, NumerosFueraDeRangoSeLeenDentro) {
    const struct {
        const char* volumen;
        const char* color;
        double volumenLeido;
        int colorLeido;
    } casos[] = {
        {"1e308", "12", 1, 8},  {"-1e308", "-1", 0, 0}, {"-0.5", "2147483647", 0, 8},
        {"0.25", "4", 0.25, 4}, {"1", "0", 1, 0},
    };
    for (const auto& c : casos) {
        const QByteArray pad = QByteArray(R"({"nombre":"x","color":)") + c.color +
                               R"(,"volumen":)" + c.volumen + R"(,"mantener":false})";
        const auto leidos = archivoSampler::decodificar("[" + presetJson(idA, "A", pad) + "]");
        ASSERT_EQ(leidos.size(), 1u);
        EXPECT_EQ(leidos[0].pads[0].volumen, c.volumenLeido) << c.volumen;
        EXPECT_EQ(leidos[0].pads[0].color, c.colorLeido) << c.color;
    }
}

// With the disk full a preset cannot be saved: the window says so, and the file keeps what
// it held.
TEST(Sampler, UnGuardadoFallidoLoDiceYConservaElArchivo) {
    MotorPrueba m(conArchivoSampler("[" + presetJson(idA, "A", pads(12)) + "]"));
    m.ejecutarTrabajos();
    Sampler& s = m->sampler();
    const auto antes = pruebas::bytesSampler(m);
    ASSERT_TRUE(antes);
    {
        pruebas::DiscoLleno lleno(16);
        s.guardarComoNuevo(u"Nuevo"_s);
    }
    EXPECT_EQ(m->aviso(), u"No se pudieron guardar los presets del sampler: No se pudo escribir "
                          u"sampler.json."_s);
    EXPECT_EQ(pruebas::bytesSampler(m), antes);
    EXPECT_EQ(s.presets().back().nombre, u"Nuevo"_s);
    // The next save that succeeds writes it.
    m->ponerAviso(std::nullopt);
    s.renombrar(s.presets().back().id, u"Otro"_s);
    EXPECT_EQ(m->aviso(), std::nullopt);
    EXPECT_EQ(pruebas::presetsEnArchivo(m).back().nombre, u"Otro"_s);
}

TEST(Sampler, UnArchivoIlegibleSeApartaAntesDelPrimerGuardado) {
    // The second preset lacks "propio": none of the file is used, and it stays as it is.
    const QByteArray danado =
        "[" + presetJson(idA, "Bien", pads(12)) + "," + presetJson(idB, "Viejo", pads(3), "") + "]";
    MotorPrueba m(conArchivoSampler(danado));
    m.ejecutarTrabajos();
    Sampler& s = m->sampler();
    ASSERT_EQ(s.presets().size(), 2u);
    EXPECT_EQ(s.actual(), s.presets()[0].id);
    EXPECT_EQ(pruebas::bytesSampler(m), danado);
    EXPECT_FALSE(s.archivoApartado());

    s.guardarComoNuevo(u"Nuevo"_s);
    ASSERT_TRUE(s.archivoApartado());
    const auto apartado = *s.archivoApartado();
    EXPECT_EQ(apartado.parent_path(), m.carpeta);
    EXPECT_EQ(apartado.filename().string().rfind("sampler ilegible ", 0), 0u);
    EXPECT_EQ(pruebas::bytesDe(apartado), danado);
    auto guardados = pruebas::presetsEnArchivo(m);
    ASSERT_EQ(guardados.size(), 1u);
    EXPECT_EQ(guardados[0].nombre, u"Nuevo"_s);
    // Later saves write over the new file only.
    s.renombrar(guardados[0].id, u"Otro"_s);
    EXPECT_EQ(pruebas::presetsEnArchivo(m)[0].nombre, u"Otro"_s);
    EXPECT_EQ(s.archivoApartado(), apartado);
    int ilegibles = 0;
    for (const auto& e : std::filesystem::directory_iterator(m.carpeta))
        ilegibles += e.path().filename().string().rfind("sampler ilegible ", 0) == 0;
    EXPECT_EQ(ilegibles, 1);
}

TEST(Sampler, PresetsDelArchivoIdaYVuelta) {
    const QByteArray siete =
        padJson("a", R"(,"archivo":"x.wav","mantener":true)").replace(R"("mantener":false,)", "") +
        "," + padJson("b", R"(,"archivo":null,"incluido":null)") + "," + pads(5);
    QByteArray catorce;
    for (int j = 0; j < 14; ++j)
        catorce +=
            (j ? "," : "") +
            padJson("k", (R"(,"incluido":"1:)" + QByteArray::number(j % 12) + "\"").constData());
    const QByteArray archivo =
        "[" + presetJson(idA, "Siete", siete) + "," + presetJson(idB, "Catorce", catorce) + "," +
        presetJson("00000000-0000-0000-0000-000000000001", "Igual", "") + "," +
        presetJson("00000000-0000-0000-0000-000000000002", "Igual", "") + "]";
    MotorPrueba m(conArchivoSampler(archivo));
    m.ejecutarTrabajos();
    Sampler& s = m->sampler();
    ASSERT_EQ(s.presets().size(), 6u);
    EXPECT_EQ(s.presets()[2].nombre, u"Siete"_s);
    EXPECT_EQ(s.presets()[3].nombre, u"Catorce"_s);
    EXPECT_EQ(s.presets()[4].nombre, u"Igual"_s);
    EXPECT_EQ(s.presets()[5].nombre, u"Igual"_s);
    EXPECT_EQ(s.presets()[3].id, QUuid::fromString(QString::fromLatin1(idB)));
    for (size_t i = 2; i < 6; ++i)
        EXPECT_TRUE(s.presets()[i].propio);

    s.ponerActual(s.presets()[2].id);
    EXPECT_EQ(s.pads()[0], (PadSampler{u"a"_s, u"x.wav"_s, std::nullopt, 2, 0.5, true}));
    EXPECT_EQ(s.pads()[1], (PadSampler{u"b"_s, std::nullopt, std::nullopt, 2, 0.5, false}));
    for (size_t i = 7; i < 12; ++i)
        EXPECT_EQ(s.pads()[i], PadSampler()) << i;
    // Neither a missing sample file nor no reference at all makes a sound.
    EXPECT_TRUE(pruebas::muestrasDelPad(m.motor(), 0).empty());
    EXPECT_TRUE(pruebas::muestrasDelPad(m.motor(), 1).empty());
    EXPECT_EQ(pruebas::bytesSampler(m), archivo) << "selecting writes nothing";

    s.ponerActual(s.presets()[3].id);
    EXPECT_EQ(s.pads()[11].incluido, u"1:11"_s);
    EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), 11), s.incluidos()[1][11].muestras);
    s.cambiar(4, [](PadSampler& p) { p.volumen = 0.25; });
    EXPECT_EQ(s.presets()[3].pads.size(), 12u);
    EXPECT_EQ(s.presets()[3].pads[4].volumen, 0.25);

    // The file now holds exactly the user presets in memory, and optional keys that are
    // absent are left out rather than written as null.
    const auto guardados = pruebas::presetsEnArchivo(m);
    ASSERT_EQ(guardados.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(guardados[i], s.presets()[i + 2]) << i;
    const QJsonArray json = QJsonDocument::fromJson(*pruebas::bytesSampler(m)).array();
    const QJsonObject pad1 = json[0]["pads"][1].toObject();
    EXPECT_FALSE(pad1.contains("archivo"_L1));
    EXPECT_FALSE(pad1.contains("incluido"_L1));
    EXPECT_EQ(json[0]["pads"][0]["archivo"].toString(), u"x.wav"_s);
    EXPECT_TRUE(json[0]["propio"].toBool());
}

TEST(Sampler, UnPresetDeBateriaSuenaTrasReiniciar) {
    QByteArray bytes;
    {
        MotorPrueba m;
        m.ejecutarTrabajos();
        Sampler& s = m->sampler();
        s.ponerActual(s.presets()[1].id);
        s.guardarComoNuevo(u"Mi batería"_s);
        EXPECT_EQ(s.actual(), s.presets()[2].id);
        bytes = *pruebas::bytesSampler(m);
    }
    MotorPrueba m(conArchivoSampler(bytes));
    m.ejecutarTrabajos();
    Sampler& s = m->sampler();
    ASSERT_EQ(s.presets().size(), 3u);
    const PresetSampler mio = s.presets()[2];
    EXPECT_EQ(mio.nombre, u"Mi batería"_s);
    for (int j = 0; j < 12; ++j)
        EXPECT_EQ(mio.pads[size_t(j)].incluido, u"1:"_s + QString::number(j));
    // Every launch starts on "Esenciales", whatever was selected before.
    EXPECT_EQ(s.actual(), s.presets()[0].id);
    s.ponerActual(mio.id);
    for (int j = 0; j < 12; ++j)
        EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), j), s.incluidos()[1][size_t(j)].muestras);
}

TEST(Sampler, RenombrarYBorrar) {
    MotorPrueba m;
    m.ejecutarTrabajos();
    Sampler& s = m->sampler();
    const QUuid esenciales = s.presets()[0].id, bateria = s.presets()[1].id;
    for (const QUuid& id : {esenciales, bateria}) {
        s.renombrar(id, u"X"_s);
        s.borrar(id);
    }
    EXPECT_EQ(s.presets().size(), 2u);
    EXPECT_EQ(s.presets()[0].nombre, u"Esenciales"_s);
    EXPECT_EQ(s.presets()[1].nombre, u"Batería"_s);
    EXPECT_FALSE(std::filesystem::exists(pruebas::archivoSamplerDe(m)));

    s.ponerActual(bateria);
    s.guardarComoNuevo(u"A"_s);
    const QUuid a = *s.actual();
    s.cambiar(0, [](PadSampler& p) { p.color = 7; });
    s.guardarComoNuevo(u"A"_s); // a name may repeat
    const QUuid b = *s.actual();
    ASSERT_EQ(s.presets().size(), 4u);
    EXPECT_EQ(s.presets()[3].pads[0].color, 7);
    s.renombrar(a, u"Primero"_s);
    EXPECT_EQ(pruebas::presetsEnArchivo(m)[0].nombre, u"Primero"_s);
    EXPECT_EQ(s.actual(), b);

    // Deleting another preset keeps the selection and the pads.
    const Sampler::Pads antes = s.pads();
    s.borrar(a);
    EXPECT_EQ(s.actual(), b);
    EXPECT_EQ(s.pads(), antes);
    ASSERT_EQ(pruebas::presetsEnArchivo(m).size(), 1u);
    // Deleting the selected one selects "Esenciales" and installs it.
    s.borrar(b);
    EXPECT_EQ(s.actual(), esenciales);
    EXPECT_EQ(s.pads()[0].nombre, u"Air horn"_s);
    EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), 0), s.incluidos()[0][0].muestras);
    EXPECT_TRUE(pruebas::presetsEnArchivo(m).empty());
    EXPECT_EQ(*pruebas::bytesSampler(m), "[]");
}

TEST(Sampler, EditarUnKitIncluidoNoLoGuarda) {
    MotorPrueba m;
    m.ejecutarTrabajos();
    Sampler& s = m->sampler();
    const QUuid bateria = s.presets()[1].id;
    s.ponerActual(bateria);
    s.cambiar(3, [](PadSampler& p) { p.color = 8; });
    s.cambiar(5, [](PadSampler& p) { p = PadSampler(); });
    EXPECT_EQ(s.pads()[3].color, 8);
    EXPECT_TRUE(pruebas::muestrasDelPad(m.motor(), 5).empty());
    EXPECT_EQ(s.presets()[1].pads[3].color, 3);
    EXPECT_FALSE(std::filesystem::exists(pruebas::archivoSamplerDe(m)));
    s.ponerActual(bateria);
    for (int j = 0; j < 12; ++j)
        EXPECT_EQ(s.pads()[size_t(j)].color, j % 9);
    EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), 5), s.incluidos()[1][5].muestras);
}

// A preset saved before the kits arrive (and so before the file is read) neither replaces
// the file nor is lost.
TEST(Sampler, GuardarAntesDeQueLleguenLosKits) {
    const QByteArray archivo = "[" + presetJson(idA, "Del archivo", pads(12)) + "]";
    MotorPrueba m(conArchivoSampler(archivo));
    Sampler& s = m->sampler();
    s.guardarComoNuevo(u"Temprano"_s);
    EXPECT_EQ(pruebas::bytesSampler(m), archivo);
    m.ejecutarTrabajos();
    ASSERT_EQ(s.presets().size(), 4u);
    EXPECT_EQ(s.presets()[2].nombre, u"Del archivo"_s);
    EXPECT_EQ(s.presets()[3].nombre, u"Temprano"_s);
    EXPECT_EQ(s.actual(), s.presets()[3].id);
    const auto guardados = pruebas::presetsEnArchivo(m);
    ASSERT_EQ(guardados.size(), 2u);
    EXPECT_EQ(guardados[0].nombre, u"Del archivo"_s);
    EXPECT_EQ(guardados[1].nombre, u"Temprano"_s);
}

// A short float WAV of a rising ramp.
// A float WAV of a ramp: `escala` tells two files apart.
void escribirWav(const std::filesystem::path& ruta, float escala = 1, int frames = 2000) {
    std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = escala * float(i % 2000) / 4000;
        r[i] = -l[i];
    }
    EscritorWavFlotante e(ruta);
    e.escribir(l.data(), r.data(), frames);
    e.cerrar();
}

std::string contenido(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

ino_t inodo(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

std::vector<std::string> nombresEn(const std::filesystem::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(carpeta))
        r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

// An engine with its kits, "Batería" saved as the user preset "Mío" and selected, and an
// empty samples folder.
struct ConPresetPropio {
    MotorPrueba m;
    Sampler& s = m->sampler();
    std::filesystem::path samples;

    ConPresetPropio() {
        m.ejecutarTrabajos();
        s.ponerActual(s.presets()[1].id);
        s.guardarComoNuevo(u"Mío"_s);
        samples = pruebas::samplesVacia();
    }
    // Gives pad i the file and runs the work until the pad has it.
    void asignar(int i, const std::filesystem::path& archivo) {
        s.asignarArchivo(i, archivo);
        EXPECT_TRUE(s.cargando()[size_t(i)]);
        m.ejecutarTrabajos();
        EXPECT_FALSE(s.cargando()[size_t(i)]);
    }
};

TEST(Sampler, DosSamplesDelMismoNombreDeCarpetasDistintasNoSePisan) {
    const mode_t mascara = ::umask(022);
    ConPresetPropio f;
    Sampler& s = f.s;
    const auto a = pruebas::carpetaTemporal("a"), b = pruebas::carpetaTemporal("b"),
               c = pruebas::carpetaTemporal("c");
    escribirWav(a / "kick.wav", 1);
    escribirWav(b / "kick.wav", 0.5);
    escribirWav(c / "kick.wav", 1);
    s.cambiar(1, [](PadSampler& p) {
        p.color = 6;
        p.volumen = 0.5;
        p.mantener = true;
    });

    f.asignar(0, a / "kick.wav");
    const std::vector<float> sonidoA = pruebas::muestrasDelPad(f.m.motor(), 0);
    ASSERT_EQ(sonidoA.size(), 4000u);
    // Another sound of the same name takes a free name; the pad keeps its colour, volume
    // and mode, and is labelled after the file.
    f.asignar(1, b / "kick.wav");
    EXPECT_EQ(s.pads()[1], (PadSampler{u"kick"_s, u"kick (2).wav"_s, std::nullopt, 6, 0.5, true}));
    const std::vector<float> sonidoB = pruebas::muestrasDelPad(f.m.motor(), 1);
    EXPECT_NE(sonidoB, sonidoA);
    // The same sound again is the file already there.
    f.asignar(2, c / "kick.wav");
    EXPECT_EQ(s.pads()[2].archivo, u"kick.wav"_s);
    EXPECT_EQ(pruebas::muestrasDelPad(f.m.motor(), 2), sonidoA);

    EXPECT_EQ(nombresEn(f.samples), (std::vector<std::string>{"kick (2).wav", "kick.wav"}));
    // With the mode the user's other files get (the test runs under a umask of 022).
    for (const char* n : {"kick.wav", "kick (2).wav"})
        EXPECT_EQ(std::filesystem::status(f.samples / n).permissions(),
                  std::filesystem::perms(0644))
            << n;
    EXPECT_EQ(contenido(f.samples / "kick.wav"), contenido(a / "kick.wav"));
    EXPECT_EQ(contenido(f.samples / "kick (2).wav"), contenido(b / "kick.wav"));
    EXPECT_EQ(pruebas::muestrasDelPad(f.m.motor(), 0), sonidoA);
    const auto guardados = pruebas::presetsEnArchivo(f.m);
    ASSERT_EQ(guardados.size(), 1u);
    EXPECT_EQ(guardados[0].pads[0].archivo, u"kick.wav"_s);
    EXPECT_EQ(guardados[0].pads[1].archivo, u"kick (2).wav"_s);

    // Loaded again from the samples folder, each pad plays its own sound.
    s.ponerActual(s.actual());
    f.m.ejecutarTrabajos();
    EXPECT_EQ(pruebas::muestrasDelPad(f.m.motor(), 0), sonidoA);
    EXPECT_EQ(pruebas::muestrasDelPad(f.m.motor(), 1), sonidoB);
    EXPECT_EQ(pruebas::muestrasDelPad(f.m.motor(), 2), sonidoA);
    EXPECT_EQ(pruebas::avisoDe(f.m.motor()), "");
    ::umask(mascara);
}

TEST(Sampler, AsignarArchivoNuncaReemplazaNiBorraNada) {
    ConPresetPropio f;
    Sampler& s = f.s;
    const std::filesystem::path fuera = pruebas::carpetaTemporal("fuera");

    // A file of that name that is no sound at all stays as it is, too.
    escribirWav(fuera / "Grito.WAV");
    std::ofstream(f.samples / "Grito.WAV") << "otro sonido";
    f.asignar(2, fuera / "Grito.WAV");
    EXPECT_EQ(s.pads()[2].archivo, u"Grito (2).WAV"_s);
    EXPECT_EQ(s.pads()[2].nombre, u"Grito"_s);
    EXPECT_EQ(contenido(f.samples / "Grito.WAV"), "otro sonido");
    EXPECT_TRUE(std::filesystem::exists(fuera / "Grito.WAV"));

    // Already in the samples folder, also through a link to it: used where it is.
    escribirWav(f.samples / "Eco.wav", 0.5f);
    const std::string eco = contenido(f.samples / "Eco.wav");
    const ino_t ecoInodo = inodo(f.samples / "Eco.wav");
    std::filesystem::create_directory_symlink(f.samples, fuera / "enlace");
    for (const auto& ruta : {f.samples / "Eco.wav", fuera / "enlace" / "Eco.wav"}) {
        f.asignar(3, ruta);
        EXPECT_EQ(s.pads()[3].archivo, u"Eco.wav"_s);
        EXPECT_EQ(s.pads()[3].nombre, u"Eco"_s);
        EXPECT_EQ(contenido(f.samples / "Eco.wav"), eco);
        EXPECT_EQ(inodo(f.samples / "Eco.wav"), ecoInodo);
        EXPECT_EQ(pruebas::muestrasDelPad(f.m.motor(), 3).size(), 4000u);
    }

    // A copy that fails (the disk is full) says so and changes nothing: not the pad, not its
    // sound, not the preset; no part of the copy is left.
    escribirWav(fuera / "Lleno.wav", 1, 20000);
    const PadSampler antes = s.pads()[5];
    const std::vector<float> sonido = pruebas::muestrasDelPad(f.m.motor(), 5);
    const auto guardado = pruebas::bytesSampler(f.m);
    s.asignarArchivo(5, fuera / "Lleno.wav");
    {
        // Room for the presets file, not for the sample.
        pruebas::DiscoLleno lleno(16 * 1024);
        f.m.ejecutarTrabajos();
    }
    EXPECT_EQ(pruebas::avisoDe(f.m.motor()),
              "No se pudo cargar «Lleno.wav» en el pad 6: no se pudo copiar a la carpeta de "
              "samples: no cabe en ese disco.");
    EXPECT_EQ(s.pads()[5], antes);
    EXPECT_EQ(pruebas::muestrasDelPad(f.m.motor(), 5), sonido);
    EXPECT_FALSE(s.cargando()[5]);
    EXPECT_EQ(pruebas::bytesSampler(f.m), guardado);
    EXPECT_EQ(nombresEn(f.samples),
              (std::vector<std::string>{"Eco.wav", "Grito (2).WAV", "Grito.WAV"}));
}

TEST(Sampler, LaUltimaCargaDeUnPadGana) {
    ConPresetPropio f;
    Sampler& s = f.s;
    const auto fuera = pruebas::carpetaTemporal("ultima");
    escribirWav(fuera / "uno.wav", 1);
    escribirWav(fuera / "dos.wav", 0.5);
    // Two files given one after the other: the second is the pad's, whichever ends first.
    s.asignarArchivo(0, fuera / "uno.wav");
    s.asignarArchivo(0, fuera / "dos.wav");
    ASSERT_TRUE(f.m.fondo->ejecutarUltimo());
    f.m.ejecutarTrabajos();
    EXPECT_EQ(s.pads()[0].archivo, u"dos.wav"_s);
    EXPECT_FALSE(s.cargando()[0]);
    // A file given, then the pad emptied before the file is in: the pad stays empty.
    s.asignarArchivo(1, fuera / "uno.wav");
    s.cambiar(1, [](PadSampler& p) { p = PadSampler{}; });
    f.m.ejecutarTrabajos();
    EXPECT_EQ(s.pads()[1], PadSampler{});
    EXPECT_TRUE(pruebas::muestrasDelPad(f.m.motor(), 1).empty());
    EXPECT_FALSE(s.cargando()[1]);
}

// A user preset of sample files, and another one, in the presets file.
QByteArray presetsDeArchivos() {
    return "[" +
           presetJson(idA, "Archivos",
                      padJson("p0", R"(,"archivo":"cero.wav")") + "," +
                          padJson("p1", R"(,"archivo":"uno.wav")") + "," +
                          padJson("p2", R"(,"archivo":"dos.wav")") + "," +
                          padJson("p3", R"(,"incluido":"1:0")") + "," +
                          padJson("p4", R"(,"archivo":"falta.wav")")) +
           "," +
           presetJson(idB, "Otros",
                      padJson("q0", R"(,"archivo":"tres.wav")") + "," +
                          padJson("q1", R"(,"archivo":"cero.wav")")) +
           "]";
}

TEST(Sampler, UnPresetSeCargaEnSegundoPlanoYCadaPadSuenaAlTenerSuSonido) {
    MotorPrueba m(conArchivoSampler(presetsDeArchivos()));
    m.ejecutarTrabajos();
    Sampler& s = m->sampler();
    const auto samples = pruebas::samplesVacia();
    const char* nombres[] = {"cero.wav", "uno.wav", "dos.wav", "tres.wav"};
    for (int k = 0; k < 4; ++k)
        escribirWav(samples / nombres[k], 0.2f * float(k + 1));
    s.ponerActual(s.presets()[1].id);
    m.ejecutarTrabajos();
    ASSERT_EQ(s.presets()[2].nombre, u"Archivos"_s);

    // Chosen: the files' pads wait and are silent; the built-in sound plays at once.
    s.ponerActual(s.presets()[2].id);
    EXPECT_EQ(s.cargando(), (std::array<bool, 12>{true, true, true, false, true}));
    ASSERT_EQ(m.fondo->pendientes(), 4u);
    for (int i : {0, 1, 2, 4})
        EXPECT_TRUE(pruebas::muestrasDelPad(m.motor(), i).empty()) << i;
    s.tocar(1, true);
    s.tocar(3, true);
    m.paso();
    EXPECT_FALSE(s.sonando()[1]);
    EXPECT_TRUE(s.sonando()[3]);
    // Its colour changed while it loads: it goes on loading, nothing more is decoded.
    s.cambiar(2, [](PadSampler& p) { p.color = 4; });
    EXPECT_TRUE(s.cargando()[2]);
    EXPECT_EQ(m.fondo->pendientes(), 4u);

    // One decode ends: that pad plays, the others still wait.
    ASSERT_TRUE(m.fondo->ejecutar(1));
    m.principal->ejecutarTodo();
    EXPECT_EQ(s.cargando(), (std::array<bool, 12>{true, false, true, false, true}));
    EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), 1), Sampler::leerArchivo(samples / "uno.wav"));
    s.tocar(1, true);
    m.paso();
    EXPECT_TRUE(s.sonando()[1]);
    EXPECT_EQ(pruebas::avisoDe(m.motor()), "");

    // Another preset chosen before the rest is in: only its sounds are installed.
    s.ponerActual(s.presets()[3].id);
    m.ejecutarTrabajos();
    EXPECT_EQ(s.cargando(), (std::array<bool, 12>{}));
    EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), 0), Sampler::leerArchivo(samples / "tres.wav"));
    EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), 1), Sampler::leerArchivo(samples / "cero.wav"));
    for (int i = 2; i < 12; ++i)
        EXPECT_TRUE(pruebas::muestrasDelPad(m.motor(), i).empty()) << i;
    EXPECT_EQ(pruebas::avisoDe(m.motor()), "");

    // A sample file that is gone: a silent pad, and the window says which and why.
    s.ponerActual(s.presets()[2].id);
    m.ejecutarTrabajos();
    EXPECT_EQ(pruebas::avisoDe(m.motor()),
              "El pad 5 no suena: no se pudo leer «falta.wav» de la carpeta de samples: ya no "
              "existe.");
    EXPECT_TRUE(pruebas::muestrasDelPad(m.motor(), 4).empty());
    EXPECT_EQ(s.pads()[4].archivo, u"falta.wav"_s);
    // A volume change keeps the sound it has: nothing is decoded again.
    s.cambiar(0, [](PadSampler& p) { p.volumen = 0.25; });
    EXPECT_FALSE(s.cargando()[0]);
    EXPECT_EQ(m.fondo->pendientes(), 0u);
    MezcladorRT& mx = m->mezclador();
    EXPECT_EQ(mx.candado.con([&] { return mx.pads[0].volumen; }), 0.25f);
    EXPECT_EQ(pruebas::muestrasDelPad(m.motor(), 0), Sampler::leerArchivo(samples / "cero.wav"));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
