/*
 * Follows tracks through the library's background analysis: queued, analysed, and their results
 * stored beside the values set by the user. The tests use generated audio, missing files and an
 * analysis left by the previous version, and watch the number of tracks still waiting. Results
 * arrive while a test waits, so counts read straight after a request are still the full ones. A
 * manual timer keeps saves from happening on their own, which makes the pending-save state
 * predictable.
 */
#include "audio/FuentePCM.h"
#include "audio/Rutas.h"
#include "library/Biblioteca.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"
#include "soporte/TemporizadorManual.h"
#include "soporteBiblioteca.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

namespace fs = std::filesystem;

QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Leaves bpm, key and loudness without a value, which is what marks a track as still to be
// analysed.
Pista pistaEn(const QString& ruta) {
    return {.ruta = ruta, .titulo = "t", .artista = "", .duracion = 1, .esVideo = false};
}

class AnalisisTest : public ::testing::Test {
protected:
    // Zero is also the count before anything has been queued, so a test must first make sure that
    // its work is in the queue, or this returns too early.
    bool esperarAnalisis() {
        return pruebas::esperarHasta([&] { return b.analizando() == 0; });
    }

    fs::path dir = pruebas::carpetaTemporal("analisis");
    fs::path medios = pruebas::carpetaTemporal("medios");
    // Saves are written only when a test says so, however long the background work takes.
    std::shared_ptr<pruebas::TemporizadorManual> temporizador =
        std::make_shared<pruebas::TemporizadorManual>();
    // Declared after dir and temporizador because its initialiser reads them; members are built in
    // this order and destroyed in reverse.
    Biblioteca b{dir, temporizador};
};

TEST_F(AnalisisTest, TempoTonoYSonoridadEnSegundoPlano) {
    ASSERT_TRUE(esperarAnalisis()); // the start-up pass, with nothing to do
    // A kick at 120 BPM over an A minor chord, three times under different names.
    const fs::path a = medios / "a.wav";
    // The kick is a 60 Hz tone whose decay restarts every 0.5 s from 0.25 s on, which makes 120
    // per minute. The tones at 220, 261.63 and 329.63 Hz are A, C and E.
    pruebas::ffmpeg({"-f", "lavfi", "-i",
                     "aevalsrc='0.7*sin(2*PI*60*t)*exp(-25*mod(t-0.25,0.5))*gte(t,0.25)"
                     "+0.1*sin(2*PI*220*t)+0.1*sin(2*PI*261.63*t)+0.1*sin(2*PI*329.63*t)'"
                     ":s=44100:d=16",
                     a.string()});
    fs::copy_file(a, medios / "b.wav");
    fs::copy_file(a, medios / "c.wav");
    std::optional<std::vector<Pista>> importadas;
    b.agregar({QUrl::fromLocalFile(q(medios))}, [&](auto v) { importadas = std::move(v); });
    ASSERT_TRUE(pruebas::esperarHasta([&] { return importadas.has_value(); }));
    // All three are queued at once, then complete one by one.
    EXPECT_EQ(b.analizando(), 3);
    EXPECT_EQ(b.enAnalisis().size(), 3);
    int menor = 3;
    // The condition runs repeatedly during the wait, so it also checks that the count never rises
    // between two looks, as it would if a finished track were queued again.
    ASSERT_TRUE(pruebas::esperarHasta([&] {
        EXPECT_LE(b.analizando(), menor);
        menor = b.analizando();
        return menor == 0;
    }));
    EXPECT_TRUE(b.enAnalisis().isEmpty());

    // The direct analysis of one file is the exact reference for all three copies, which have the
    // same content. The fixed limits on tempo, key and loudness are there because equality alone
    // would also hold if both sides were wrong.
    const Analisis esperado = analizar(*FuentePCM::abrir(a), Rutas::clave(a));
    for (const Pista& p : b.pistas()) {
        ASSERT_TRUE(p.bpm && p.tonica && p.menor && p.lufs) << p.titulo.toStdString();
        EXPECT_NEAR(*p.bpm, 120, 1);
        EXPECT_EQ(*p.bpm, esperado.bpm);
        EXPECT_EQ(p.tonalidad(), "a minor");
        EXPECT_EQ(*p.tonica, esperado.tonica);
        EXPECT_EQ(*p.menor, esperado.menor);
        EXPECT_EQ(*p.lufs, esperado.lufs);
        EXPECT_GT(*p.lufs, -30);
    }
    EXPECT_TRUE(b.pendienteGuardar());
}

TEST_F(AnalisisTest, ArchivoBorradoYPasadasSiguientes) {
    ASSERT_TRUE(esperarAnalisis());
    const fs::path borrado = medios / "borrado.mp3";
    pruebas::ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", borrado.string()});
    Pista p = pistaEn(q(borrado));
    p.bpmManual = 128;
    b.ponerPistas({p, pistaEn("/no/existe.mp3")});
    // Removed only after the library has the track, so one file vanishes before its analysis and
    // the other never existed. Both must end in the same state.
    fs::remove(borrado);

    b.analizarPendientes();
    b.analizarPendientes(); // each pending track once
    EXPECT_EQ(b.analizando(), 2);
    ASSERT_TRUE(esperarAnalisis());
    for (const Pista& x : b.pistas()) {
        // Zero and -1 are stored values, not empty ones: they record that the analysis ran and
        // found nothing. Loudness has no such marker and stays empty.
        EXPECT_EQ(x.bpm, 0);
        EXPECT_EQ(x.tonica, -1);
        EXPECT_FALSE(x.lufs);
    }
    EXPECT_EQ(b.pistas()[0].bpmManual, 128);
    // The tempo set by hand wins over the stored 0.
    EXPECT_EQ(b.pistas()[0].bpmFinal(), 128);

    // Analysed without a result is analysed: only a forced track is queued again, once.
    b.analizarPendientes();
    EXPECT_EQ(b.analizando(), 0);
    b.analizarPendientes({p.id});
    b.analizarPendientes({p.id});
    EXPECT_EQ(b.analizando(), 1);
    EXPECT_EQ(b.enAnalisis(), QSet<QUuid>{p.id});
    ASSERT_TRUE(esperarAnalisis());
}

// A track analysed by the previous version of the analysis (its kicks at 0.25 s and every
// half second after, its stored beats nearly half a beat away) is brought up to date once, in
// the background, when the library next starts; the grid the user set by hand stays.
TEST(AnalisisAnterior, SeActualizaUnaVezEnSegundoPlano) {
    const fs::path dir = pruebas::carpetaTemporal("anterior");
    const fs::path audio = pruebas::carpetaTemporal("anterior-medios") / "bombos.wav";
    pruebas::ffmpeg(
        {"-f", "lavfi", "-i",
         "aevalsrc='0.7*sin(2*PI*60*t)*exp(-25*mod(t-0.25,0.5))*gte(t,0.25)':s=44100:d=20", "-ac",
         "2", audio.string()});
    const std::string clave = Rutas::clave(audio);
    Analisis viejo;
    viejo.bpm = 120.01;
    viejo.duracion = 20;
    viejo.tonica = 9;
    viejo.confianzaTono = 0.5;
    viejo.lufs = -12;
    // The real kicks fall at 0.25 + 0.5 * i, so these beats are 0.23 s late, or 0.46 of a beat.
    // The last one, at 19.48 s, still lies within the 20 s.
    for (int i = 0; i < 39; ++i)
        viejo.beats.push_back(0.48 + 0.5 * i);
    const fs::path previa =
        Rutas::soporte() / ("analisis" + std::to_string(Analisis::version - 1)) / (clave + ".json");
    fs::create_directories(previa.parent_path());
    std::ofstream(previa) << *viejo.aJson();

    // The track already has its results, so it does not look pending by its fields. What gets it
    // queued is the analysis file of the previous version.
    Pista p = pistaEn(q(audio));
    p.bpm = 120.01;
    p.tonica = 9;
    p.menor = false;
    p.lufs = -12;
    p.bpmManual = 121;
    p.primerBeatManual = 0.123;
    p.octava = 1;
    {
        // The inner block ends this library before the next one opens the same folder, and
        // guardarYa is needed because the manual timer would not write the track by itself.
        Biblioteca antes{dir, std::make_shared<pruebas::TemporizadorManual>()};
        ASSERT_TRUE(pruebas::esperarHasta([&] { return antes.analizando() == 0; }));
        antes.ponerPistas({p});
        antes.guardarYa();
    }

    Biblioteca b{dir, std::make_shared<pruebas::TemporizadorManual>()};
    // Nothing here asks for an analysis; the library must find the track itself. Waiting for 1
    // before 0 matters, since the count is also 0 before the search has run.
    ASSERT_TRUE(pruebas::esperarHasta([&] { return b.analizando() == 1; }));
    ASSERT_TRUE(pruebas::esperarHasta([&] { return b.analizando() == 0; }));
    const auto actual = Analisis::desdeJson(pruebas::leerTexto(
        Rutas::soporte() / ("analisis" + std::to_string(Analisis::version)) / (clave + ".json")));
    ASSERT_TRUE(actual);
    // The tempo is kept exactly while the grid moves from 0.48 to about 0.25 s. The old file stays
    // on disk beside the new one.
    EXPECT_EQ(actual->bpm, viejo.bpm);
    EXPECT_NEAR(actual->beats[0], 0.25, 0.004);
    EXPECT_NEAR(actual->primerBeat, 0.25, 0.004);
    EXPECT_TRUE(fs::exists(previa));
    const Pista r = *b.pista(p.id);
    EXPECT_EQ(r.bpmManual, 121);
    EXPECT_EQ(r.primerBeatManual, 0.123);
    EXPECT_EQ(r.octava, 1);
    EXPECT_EQ(r.bpm, 120.01);
    EXPECT_EQ(r.tonica, 9);

    // Once up to date, neither a later pass nor the next start queues it again.
    b.analizarPendientes();
    EXPECT_EQ(b.analizando(), 0);
    Biblioteca despues{dir, std::make_shared<pruebas::TemporizadorManual>()};
    despues.analizarPendientes(); // sends the search, unless the start-up pass already has
    // Waits for the queue, then runs the events pending for this thread, so the zero below is not
    // just read before the search could report anything.
    despues.colaAnalisis().esperar([] {});
    QCoreApplication::processEvents();
    EXPECT_EQ(despues.analizando(), 0);
}

// The track is removed while its analysis is under way, and the save clears the pending state. A
// result that arrives late must neither bring the track back nor mark the library as changed.
TEST_F(AnalisisTest, PistaQuitadaMientrasEspera) {
    ASSERT_TRUE(esperarAnalisis());
    b.ponerPistas({pistaEn("/no/existe.mp3")});
    const QUuid id = b.pistas()[0].id;
    b.analizarPendientes();
    b.quitar({id});
    b.guardarYa();
    ASSERT_TRUE(esperarAnalisis());
    EXPECT_TRUE(b.pistas().empty());
    EXPECT_TRUE(b.enAnalisis().isEmpty());
    EXPECT_FALSE(b.pendienteGuardar());
}

TEST_F(AnalisisTest, AplicarAnalisis) {
    Pista p = pistaEn("/m/a.mp3");
    p.bpmManual = 128;
    p.cue = 2;
    b.ponerPistas({p});
    struct Caso {
        double confianza;
        int tonica;
    };
    // The key is accepted from a confidence of 0.1 upwards: 0.09 and NaN give -1, while 0.1 itself
    // keeps 9. Only the tonic is dropped; `menor` is stored in each case. All cases use the same
    // track, so the third also shows that -1 replaces a 9 stored earlier.
    const Caso casos[] = {{0.09, -1}, {0.1, 9}, {std::nan(""), -1}, {0.8, 9}};
    for (const Caso& c : casos) {
        Analisis a;
        a.bpm = 64;
        a.tonica = 9;
        a.menor = true;
        a.confianzaTono = c.confianza;
        a.lufs = -9.5;
        b.aplicarAnalisis(p.id, a);
        const Pista r = *b.pista(p.id);
        EXPECT_EQ(r.bpm, 64);
        EXPECT_EQ(r.tonica, c.tonica) << c.confianza;
        EXPECT_EQ(r.menor, true);
        EXPECT_EQ(r.lufs, -9.5);
        EXPECT_EQ(r.bpmManual, 128);
        EXPECT_EQ(r.cue, 2);
    }
    const std::vector<Pista> antes = b.pistas();
    // A result for an id the library does not hold must change nothing.
    b.aplicarAnalisis(QUuid::createUuid(), Analisis{});
    EXPECT_EQ(b.pistas(), antes);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
