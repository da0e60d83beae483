#include "audio/Grabadora.h"
#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "library/Biblioteca.h"
#include "plataforma/GrabacionesEnCurso.h"
#include "soporte/AudioPrueba.h"
#include "soporte/ContadorRT.h"
#include "soporte/DiscoLleno.h"
#include "soporte/FuentePrueba.h"
#include "soporte/MotorPrueba.h"
#include "soporte/PeliculaLeida.h"
#include "soporte/Temporal.h"
#include "soportePlatos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

// The test clock's wall time, 2025-03-03 21:05:09 UTC, in the tests' time zone (UTC).
const std::string nombreInicio = "Mezcla 2025-03-03 21.05.09";

struct Terminada {
    QString ruta;
    bool correcta;
};

// Records what grabacionTerminada() tells.
struct Terminadas {
    std::vector<Terminada> v;
    QObject contexto;
    explicit Terminadas(Motor& m) {
        QObject::connect(&m, &Motor::grabacionTerminada, &contexto,
                         [this](const QString& r, bool c) {
                             v.push_back({r, c});
                         });
    }
};

QString texto(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

void conPrefs(MotorPrueba& m, const std::function<void(Preferencias&)>& cambiar) {
    Preferencias p = m->prefs();
    cambiar(p);
    m->ponerPrefs(p);
}

// Runs the main jobs until the stopped movies are finished (their writer posts the end).
void esperarPeliculas(MotorPrueba& m) {
    for (int i = 0; i < 100000 && m->terminandoPelicula(); ++i) {
        m.principal->ejecutarTodo();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(m->terminandoPelicula());
}

// The whole path of a movie through the engine: the program frames from the video engine,
// the master mix from the render thread through the recording ring, the audio timeline
// tied to the frames the mix delivered, and the file read back with FFmpeg.
// The recording's warning among those the DJ reads in turn, each dismissed once read: on a
// full disk the library's save can fail too, and its warning may come first.
std::optional<QString> avisoDeGrabacion(MotorPrueba& m) {
    std::optional<QString> grabacion;
    for (int i = 0; i < 8 && m->aviso(); ++i) {
        if (m->aviso()->startsWith(QStringLiteral("No se pudo grabar: "))) grabacion = m->aviso();
        m->ponerAviso(std::nullopt);
    }
    return grabacion;
}

TEST(MotorGrabacion, PeliculaDelProgramaConLaMezcla) {
    MotorPrueba m;
    pruebas::sinKits(m);
    std::filesystem::remove_all(Rutas::grabaciones());
    Terminadas terminadas(m.motor());
    pruebas::cargarConTempo(m, 0, 120).reproducir();
    m.paso(10);

    m->alternarGrabacion(ModoGrabacion::video);
    ASSERT_EQ(m->grabando(), ModoGrabacion::video) << m->aviso().value_or(QString()).toStdString();
    const std::filesystem::path ruta = Rutas::grabaciones() / (nombreInicio + ".mov");
    EXPECT_EQ(m->archivoGrabacion(), ruta);
    EXPECT_NE(m->video().grabador(), nullptr);
    EXPECT_TRUE(m->mezclador().grabando);

    // Frames composed at 0, 2.5 and 3 s after the start, the mix rendered in between. A
    // tick at the same instant tells the frame queue that frames are needed.
    m->tick();
    pruebas::reiniciarConteoRT();
    m->video().cuadro();
    m.segundos(2.5);
    m->video().cuadro();
    m.segundos(0.5);
    m->video().cuadro();
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_EQ(pruebas::conteoRT().bloqueos, 0);

    m->alternarGrabacion(ModoGrabacion::audio); // stops, whatever the mode asked
    EXPECT_EQ(m->grabando(), std::nullopt);
    EXPECT_EQ(m->video().grabador(), nullptr);
    EXPECT_FALSE(m->mezclador().grabando);
    esperarPeliculas(m);
    ASSERT_EQ(terminadas.v.size(), 1u);
    EXPECT_EQ(terminadas.v[0].ruta, texto(ruta));
    EXPECT_TRUE(terminadas.v[0].correcta);
    EXPECT_EQ(m.mostrados, std::vector<std::filesystem::path>{ruta});
    EXPECT_EQ(m->aviso(), std::nullopt);

    const pruebas::PeliculaLeida l = pruebas::leerPelicula(ruta);
    EXPECT_EQ(l.codecVideo, "h264");
    EXPECT_EQ(l.codecAudio, "aac");
    EXPECT_EQ(l.ancho, 1280);
    EXPECT_EQ(l.alto, 720);
    EXPECT_EQ(l.frecuencia, 44100);
    EXPECT_EQ(l.canales, 2);
    EXPECT_NEAR(l.duracion, 3.0, 0.1);
    EXPECT_EQ(l.tiemposVideo, (std::vector<double>{0, 2.5, 3.0}));
    EXPECT_NE(l.primerPaquete.find("bitrate=9000 "), std::string::npos);
    // The deck's sound, from 0 for as long as the mix ran.
    const auto audio = pruebas::leerMedio(ruta);
    EXPECT_NEAR(double(audio.l.size()) / 44100, 3.0, 0.03);
    double suma = 0;
    for (size_t i = 4410; i < audio.l.size(); ++i)
        suma += double(audio.l[i]) * audio.l[i];
    EXPECT_GT(std::sqrt(suma / double(audio.l.size() - 4410)), 0.05);
}

TEST(MotorGrabacion, NombreYFormatoSegunLasPreferencias) {
    struct Caso {
        ModoGrabacion modo;
        Grabadora::Formato formato;
        CalidadVideo calidad;
        const char* extension;
        const char* codec;
    };
    const Caso casos[] = {
        {ModoGrabacion::audio, Grabadora::Formato::aac, CalidadVideo::hd720, ".m4a", "aac"},
        {ModoGrabacion::audio, Grabadora::Formato::wav, CalidadVideo::hd720, ".wav", "pcm_s24le"},
        {ModoGrabacion::video, Grabadora::Formato::wav, CalidadVideo::hd1080, ".mov", "h264"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.extension);
        MotorPrueba m;
        pruebas::sinKits(m);
        std::filesystem::remove_all(Rutas::grabaciones());
        conPrefs(m, [&](Preferencias& p) {
            p.formatoGrabacion = c.formato;
            p.calidadVideo = c.calidad;
        });
        m->alternarGrabacion(c.modo);
        EXPECT_EQ(m->grabando(), c.modo);
        const auto ruta = Rutas::grabaciones() / (nombreInicio + c.extension);
        // Marked while it records, held by this process: not an interrupted one.
        const auto marca = m.carpeta / "Grabaciones en curso" / ruta.filename();
        EXPECT_TRUE(std::filesystem::exists(marca));
        EXPECT_TRUE(GrabacionesEnCurso(m.carpeta).interrumpidas().empty());
        m.paso(6);
        if (c.modo == ModoGrabacion::video) m->video().cuadro();
        m->terminarGrabacion();
        esperarPeliculas(m);
        EXPECT_FALSE(std::filesystem::exists(marca));
        ASSERT_EQ(m.mostrados, std::vector<std::filesystem::path>{ruta});
        if (c.modo == ModoGrabacion::video) {
            const auto l = pruebas::leerPelicula(ruta);
            EXPECT_EQ(l.codecVideo, c.codec);
            EXPECT_EQ(l.ancho, 1920);
            EXPECT_EQ(l.alto, 1080);
            EXPECT_NE(l.primerPaquete.find("bitrate=16000 "), std::string::npos);
        } else {
            EXPECT_EQ(pruebas::leerMedio(ruta).codec, c.codec);
        }
    }
}

// Recordings started within the same second, and a file of that name that the program did
// not make: every recording gets a file of its own and nothing is replaced.
TEST(MotorGrabacion, NuncaReemplazaOtroArchivo) {
    for (const ModoGrabacion modo : {ModoGrabacion::audio, ModoGrabacion::video}) {
        SCOPED_TRACE(int(modo));
        MotorPrueba m;
        pruebas::sinKits(m);
        const std::string ext = modo == ModoGrabacion::video ? ".mov" : ".m4a";
        const auto carpeta = Rutas::grabaciones();
        std::filesystem::remove_all(carpeta);
        std::filesystem::create_directories(carpeta);
        std::ofstream(carpeta / (nombreInicio + " (2)" + ext)) << "de otro";
        for (int k = 0; k < 3; ++k) {
            m->alternarGrabacion(modo);
            ASSERT_EQ(m->grabando(), modo);
            m.paso(3);
            m->alternarGrabacion(modo);
            esperarPeliculas(m);
        }
        const std::vector<std::filesystem::path> esperados = {
            carpeta / (nombreInicio + ext),
            carpeta / (nombreInicio + " (3)" + ext),
            carpeta / (nombreInicio + " (4)" + ext),
        };
        EXPECT_EQ(m.mostrados, esperados);
        EXPECT_EQ(m->archivoGrabacion(), esperados.back());
        std::ifstream f(carpeta / (nombreInicio + " (2)" + ext));
        std::string contenido;
        std::getline(f, contenido);
        EXPECT_EQ(contenido, "de otro");
    }
}

// The process may end as soon as the engine is shut down: the movie is complete by then.
TEST(MotorGrabacion, ApagarTerminaLaPelicula) {
    MotorPrueba m;
    pruebas::sinKits(m);
    std::filesystem::remove_all(Rutas::grabaciones());
    m->alternarGrabacion(ModoGrabacion::video);
    m->tick();
    m->video().cuadro();
    m.paso(30);
    m->detenerTodo();
    EXPECT_EQ(m->grabando(), std::nullopt);
    EXPECT_FALSE(m->terminandoPelicula());
    EXPECT_TRUE(std::filesystem::is_empty(m.carpeta / "Grabaciones en curso"));
    const auto l = pruebas::leerPelicula(Rutas::grabaciones() / (nombreInicio + ".mov"));
    EXPECT_EQ(l.codecVideo, "h264");
    EXPECT_EQ(l.codecAudio, "aac");
    EXPECT_EQ(l.tiemposVideo, std::vector<double>{0});
}

TEST(MotorGrabacion, PararSinGrabacionNoHaceNada) {
    MotorPrueba m;
    pruebas::sinKits(m);
    Terminadas terminadas(m.motor());
    m->terminarGrabacion();
    EXPECT_EQ(m->grabando(), std::nullopt);
    EXPECT_EQ(m->aviso(), std::nullopt);
    EXPECT_TRUE(terminadas.v.empty());
    EXPECT_TRUE(m.mostrados.empty());
    EXPECT_EQ(m->archivoGrabacion(), std::nullopt);
}

// The recordings folder is a file: nothing can be created in it.
TEST(MotorGrabacion, NoEmpezarSeInformaYNoCambiaNada) {
    for (const ModoGrabacion modo : {ModoGrabacion::audio, ModoGrabacion::video}) {
        SCOPED_TRACE(int(modo));
        MotorPrueba m;
        pruebas::sinKits(m);
        const auto carpeta = Rutas::grabaciones();
        std::filesystem::remove_all(carpeta);
        std::ofstream(carpeta) << "no es una carpeta";
        m->alternarGrabacion(modo);
        EXPECT_EQ(m->grabando(), std::nullopt);
        EXPECT_EQ(m->video().grabador(), nullptr);
        EXPECT_FALSE(m->mezclador().grabando);
        EXPECT_FALSE(m->grabadora().activa());
        EXPECT_EQ(m->archivoGrabacion(), std::nullopt);
        ASSERT_TRUE(m->aviso());
        EXPECT_TRUE(m->aviso()->startsWith(QStringLiteral("No se pudo grabar: No se pudo crear ")))
            << m->aviso()->toStdString();
        std::filesystem::remove(carpeta);
    }
}

// A disk that fills up while recording (a file size limit stands in for it): the recording
// stops by itself and says so, and the damaged file is not shown as a finished recording. A
// WAV keeps what reached the disk, with its header finished, and the message says so.
TEST(MotorGrabacion, UnDiscoLlenoDetieneLaGrabacionYLoDice) {
    for (const ModoGrabacion modo : {ModoGrabacion::audio, ModoGrabacion::video}) {
        SCOPED_TRACE(int(modo));
        MotorPrueba m;
        pruebas::sinKits(m);
        conPrefs(m, [](Preferencias& p) { p.formatoGrabacion = Grabadora::Formato::wav; });
        Terminadas terminadas(m.motor());
        pruebas::cargarConTempo(m, 0, 120).reproducir();
        {
            pruebas::DiscoLleno lleno(16 * 1024);
            m->alternarGrabacion(modo);
            EXPECT_EQ(m->grabando(), modo);
            // The recorder writes on its own queue as time passes; the tick notices.
            EXPECT_TRUE(pruebas::girarHasta([&] {
                m->video().cuadro();
                m.paso(6);
                return !m->grabando();
            }));
            esperarPeliculas(m);
        }
        ASSERT_EQ(terminadas.v.size(), 1u);
        EXPECT_FALSE(terminadas.v[0].correcta);
        EXPECT_EQ(terminadas.v[0].ruta, texto(*m->archivoGrabacion()));
        EXPECT_TRUE(m.mostrados.empty());
        const std::optional<QString> aviso = avisoDeGrabacion(m);
        ASSERT_TRUE(aviso);
        if (modo == ModoGrabacion::audio) {
            EXPECT_TRUE(aviso->contains(QStringLiteral("lo grabado hasta entonces se guardó")))
                << aviso->toStdString();
            EXPECT_GT(pruebas::leerMedio(*m->archivoGrabacion()).l.size(), 1000u);
        }
    }
}

// A disk already full when the recording starts: nothing of the mix reaches the file. The
// recording stops and says so as on any full disk, and no empty file is left to be listed as
// a recording.
TEST(MotorGrabacion, UnDiscoYaLlenoNoDejaUnaGrabacionVacia) {
    const struct {
        ModoGrabacion modo;
        Grabadora::Formato formato;
    } casos[] = {
        {ModoGrabacion::audio, Grabadora::Formato::aac},
        {ModoGrabacion::audio, Grabadora::Formato::wav},
        {ModoGrabacion::video, Grabadora::Formato::aac},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(Grabadora::valor(c.formato)) + " " + std::to_string(int(c.modo)));
        MotorPrueba m;
        pruebas::sinKits(m);
        conPrefs(m, [&](Preferencias& p) { p.formatoGrabacion = c.formato; });
        std::filesystem::remove_all(Rutas::grabaciones());
        Terminadas terminadas(m.motor());
        pruebas::cargarConTempo(m, 0, 120).reproducir();
        {
            pruebas::DiscoLleno lleno(0);
            m->alternarGrabacion(c.modo);
            EXPECT_TRUE(pruebas::girarHasta([&] {
                m->video().cuadro();
                m.paso(6);
                return !m->grabando();
            }));
            esperarPeliculas(m);
        }
        const std::optional<QString> aviso = avisoDeGrabacion(m);
        ASSERT_TRUE(aviso);
        EXPECT_FALSE(aviso->contains(QStringLiteral("se guardó"))) << aviso->toStdString();
        ASSERT_EQ(terminadas.v.size(), 1u);
        EXPECT_FALSE(terminadas.v[0].correcta);
        EXPECT_TRUE(m.mostrados.empty());
        EXPECT_TRUE(std::filesystem::is_empty(Rutas::grabaciones()));
        EXPECT_TRUE(m->biblioteca().grabaciones().empty());
        EXPECT_TRUE(std::filesystem::is_empty(m.carpeta / "Grabaciones en curso"));
    }
}

// The preview deck, as the render thread sees it.
struct Preview {
    bool cargada;
    bool tocando;
    double segundo;
};

Preview preview(MotorPrueba& m) {
    DeckRT& pv = *m->mezclador().preview;
    return pv.candado.con([&] {
        return Preview{pv.fuente != nullptr, pv.tocando, pv.pos / pv.sr};
    });
}

Pista pistaLarga(const std::string& nombre, double segundos) {
    return pruebas::pistaDe(
        pruebas::archivoSilencio(nombre, static_cast<int64_t>(std::lround(segundos * 44100))),
        segundos);
}

TEST(MotorGrabacion, EscuchaPreviaDesdeDentroDeLaPista) {
    const std::pair<double, double> casos[] = {{60, 18}, {600, 30}, {10, 3}};
    for (const auto& [largo, desde] : casos) {
        SCOPED_TRACE(largo);
        MotorPrueba m;
        pruebas::sinKits(m);
        const Pista p = pistaLarga("previa" + std::to_string(int(largo)), largo);
        m->escuchaPrevia(p);
        EXPECT_EQ(m->previewPista(), p);
        EXPECT_FALSE(preview(m).cargada) << "decoded in the background first";
        m.ejecutarTrabajos();
        const Preview v = preview(m);
        EXPECT_TRUE(v.cargada);
        EXPECT_TRUE(v.tocando);
        EXPECT_NEAR(v.segundo, desde, 1e-9);
        m->escuchaPrevia(std::nullopt);
        EXPECT_EQ(m->previewPista(), std::nullopt);
        EXPECT_FALSE(preview(m).cargada);
        EXPECT_FALSE(preview(m).tocando);
    }
}

TEST(MotorGrabacion, SoloSuenaLaUltimaEscuchaPedida) {
    MotorPrueba m;
    pruebas::sinKits(m);
    const Pista a = pistaLarga("a", 60), b = pistaLarga("b", 20);
    // A, then B before A is decoded: only B plays.
    m->escuchaPrevia(a);
    m->escuchaPrevia(b);
    m.ejecutarTrabajos();
    EXPECT_NEAR(preview(m).segundo, 6, 1e-9);
    EXPECT_EQ(m->previewPista(), b);
    // Stopped before the decode ends: nothing plays.
    m->escuchaPrevia(std::nullopt);
    m->escuchaPrevia(a);
    m->escuchaPrevia(std::nullopt);
    m.ejecutarTrabajos();
    EXPECT_FALSE(preview(m).cargada);
    // The previous preview plays on until the new one is ready.
    m->escuchaPrevia(b);
    m.ejecutarTrabajos();
    m->escuchaPrevia(a);
    EXPECT_TRUE(preview(m).tocando);
    EXPECT_NEAR(preview(m).segundo, 6, 1e-9);
    m.ejecutarTrabajos();
    EXPECT_NEAR(preview(m).segundo, 18, 1e-9);
}

TEST(MotorGrabacion, EscuchaPreviaSinAuricularesOSinArchivo) {
    MotorPrueba m;
    pruebas::sinKits(m);
    ASSERT_EQ(m->prefs().preescucha, ModoPreescucha::apagado);
    const Pista p = pistaLarga("aviso", 30);
    // Without headphone routing: the warning, and the preview plays anyway.
    m->escuchaPrevia(p);
    m.ejecutarTrabajos();
    EXPECT_EQ(m->aviso(), QStringLiteral("Activa la preescucha (auriculares) en Preferencias > "
                                         "Audio para escuchar antes"));
    EXPECT_TRUE(preview(m).tocando);
    m->ponerAviso(std::nullopt);
    conPrefs(m, [](Preferencias& q) { q.preescucha = ModoPreescucha::dividido; });
    m->escuchaPrevia(p);
    EXPECT_EQ(m->aviso(), std::nullopt);
    // A file that cannot be read: the window says so, the track stays named.
    Pista falta = p;
    falta.id = QUuid::createUuid();
    falta.ruta = QString::fromStdString((pruebas::carpetaTemporal("falta") / "no.wav").string());
    m->escuchaPrevia(falta);
    EXPECT_EQ(m->aviso(), std::nullopt);
    m.ejecutarTrabajos();
    EXPECT_EQ(m->previewPista(), falta);
    ASSERT_TRUE(m->aviso());
    EXPECT_TRUE(m->aviso()->startsWith(QStringLiteral("No se pudo escuchar no.wav: ")))
        << m->aviso()->toStdString();
    EXPECT_NEAR(preview(m).segundo, 9, 1e-9) << "the previous preview plays on";
    // A request overtaken before its decode failed says nothing.
    m->ponerAviso(std::nullopt);
    m->escuchaPrevia(falta);
    m->escuchaPrevia(p);
    m.ejecutarTrabajos();
    EXPECT_EQ(m->aviso(), std::nullopt);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
