#include "selftest/Arnes.h"

#include "decks/Deck.h"
#include "soporte/Medios.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

TEST(Arnes, PistaDeUnArchivo) {
    const auto video = pruebas::generarMedio(
        "Canción.v1.mp4", {{"-f", "lavfi", "-i", "testsrc=size=64x36:rate=10:duration=2"},
                           {"-f", "lavfi", "-i", "sine=frequency=440:duration=2"},
                           {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}});
    const QString ruta = QString::fromStdString(video.string());
    const Pista p = pistaDe(ruta);
    EXPECT_EQ(p.ruta, ruta);
    EXPECT_EQ(p.titulo, QStringLiteral("Canción.v1"));
    EXPECT_EQ(p.artista, QStringLiteral("Prueba"));
    EXPECT_NEAR(p.duracion, 2, 0.1);
    EXPECT_TRUE(p.esVideo);
    EXPECT_FALSE(p.agregada);
    EXPECT_NE(pistaDe(ruta).id, p.id);

    // Not a media file: a record all the same, for the load to refuse.
    const QString falta = QStringLiteral("/no/existe/Canción.mp3");
    const Pista q = pistaDe(falta);
    EXPECT_EQ(q.titulo, QStringLiteral("Canción"));
    EXPECT_EQ(q.duracion, 0);
    EXPECT_FALSE(q.esVideo);
}

// A load that fails is over: the wait ends at once (it used to run its 40 s), and the deck's
// message says why.
TEST(Arnes, UnaCargaFallidaNoSeEspera) {
    pruebas::MotorPrueba m;
    Deck& d = m->deck(0);
    const QString falta = QStringLiteral("/no/existe/Canción.mp3");
    cargarPista(d, falta);
    m.ejecutarTrabajos();
    ASSERT_FALSE(d.cargando());
    bool espero = false;
    QObject contexto;
    QTimer::singleShot(0, &contexto, [&] { espero = true; });
    EXPECT_FALSE(esperarCarga(d));
    EXPECT_FALSE(espero) << "the event loop ran: it waited";
    EXPECT_TRUE(motivoSinCarga(d, falta).startsWith(QStringLiteral("No se pudo abrir Canción.mp3")))
        << motivoSinCarga(d, falta).toStdString();

    // Still loading when the time is up: the track is named all the same.
    Deck& otro = m->deck(1);
    EXPECT_EQ(motivoSinCarga(otro, falta), QStringLiteral("No terminó de cargar ") + falta);
}

TEST(Arnes, ReemplazarUnArchivo) {
    const auto c = pruebas::carpetaTemporal("reemplazar");
    std::ofstream(c / "grabada.wav") << "nueva";
    std::ofstream(c / "salida.wav") << "vieja";
    EXPECT_TRUE(reemplazarCon(c / "grabada.wav", c / "salida.wav"));
    EXPECT_FALSE(std::filesystem::exists(c / "grabada.wav"));
    std::ifstream f(c / "salida.wav");
    std::string s;
    f >> s;
    EXPECT_EQ(s, "nueva");
    // Nothing to move: nothing arrives, and what was there stays, with the reason given.
    EXPECT_FALSE(reemplazarCon(c / "grabada.wav", c / "otra.wav"));
    std::error_code motivo;
    EXPECT_FALSE(reemplazarCon(c / "grabada.wav", c / "salida.wav", &motivo));
    EXPECT_TRUE(motivo);
    std::ifstream g(c / "salida.wav");
    g >> s;
    EXPECT_EQ(s, "nueva");
}

// From another file system (memory's, where there is one): a copy beside the destination,
// renamed over it once whole; nothing else stays.
TEST(Arnes, ReemplazarDesdeOtroSistemaDeArchivos) {
    const std::filesystem::path memoria = "/dev/shm";
    if (!std::filesystem::is_directory(memoria)) GTEST_SKIP() << "sin /dev/shm";
    const auto c = pruebas::carpetaTemporal("reemplazar-lejos");
    const auto origen = memoria / ("tarvela-arnes-" + std::to_string(::getpid()) + ".wav");
    std::ofstream(origen) << "nueva";
    std::ofstream(c / "salida.wav") << "vieja";
    EXPECT_TRUE(reemplazarCon(origen, c / "salida.wav"));
    EXPECT_FALSE(std::filesystem::exists(origen));
    std::ifstream f(c / "salida.wav");
    std::string s;
    f >> s;
    EXPECT_EQ(s, "nueva");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c), {}), 1);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
