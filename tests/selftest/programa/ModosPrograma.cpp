// The recording and timing modes end to end: the program itself (`tarvela-dj --prueba-sync`,
// `--prueba-loop`, `--prueba-tiempos`) on the engine self-test's generated tracks, each run
// in a home and data folder of its own, side by side. What they record is measured here on
// the sound, against the tracks' known beats (every beat of a generated track starts with
// its kick, one beat is n samples long), never against the program's own beat grid. Then
// each mode used wrongly: a missing track, an output that is one of the tracks, an output
// where nothing can be written.

#include "selftest/programa/AlineacionAudio.h"

#include "analysis/Analisis.h"
#include "decks/Preferencias.h"
#include "plataforma/AlmacenAjustes.h"
#include "selftest/PruebaTiempos.h"
#include "soporte/AudioPrueba.h"
#include "soporte/CorridaPrograma.h"
#include "soporte/Medios.h"
#include "soporte/Temporal.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using namespace pruebas;
using namespace Qt::StringLiterals;

// Under the sanitizers only the brief form: the wrong uses, which stop before any track
// plays. The recordings need both tracks decoded and analysed, minutes of a two-core machine
// there.
constexpr bool completa = !TARVELA_MODOS_BREVE;
// Long enough for every mode (the loop recording's hot cue sits at 30 s), short to make and
// to analyse.
constexpr const char* segundosPistas = "50";
constexpr double sr = 44100;
// One beat of pista-a.wav (120 BPM), in frames.
constexpr int64_t beatA = 22050;
// The engine's crossfade at a loop's seam (DeckRT::fadeLen), in frames.
constexpr int fundido = 220;
// One block of the engine's output without a sound card.
constexpr int bloque = 512;
// From an event's frame count to its sound in the recording: the blocks rendered before the
// command reached the engine, a few at most; a quarter of a second, for a busy machine.
constexpr int demora = 11025;
// How alike a stretch of a recording must be to the track to be that part of it, both
// smoothed over `suave` frames.
constexpr double suena = 0.98;
constexpr int suave = 8;
// 0.1 ms, in frames.
constexpr double decimaDeMs = sr / 10000;
// The largest error the timing measurement may report for a loop's end on tracks of one
// steady, known tempo: 0.1 ms, as for the loops the loop recording makes.
constexpr double cotaLoopsMs = 0.1;
// A jump's figure compares two heard positions read around it: it grows by the time between
// the two reads, and when the output renders a block between them, by that block's own timing
// against the clock. The mode reads such a pair again, a few times at most, but a busy machine
// can still put a block between the last two; so a jump lands within one block (512 frames)
// of 16 beats.
constexpr double cotaSaltosMs = 1000.0 * 512 / sr;

std::string leerTodo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The user's recording format as the settings file of a run keeps it.
Grabadora::Formato formatoDelUsuario(const CorridaPrograma& c) {
    AlmacenQSettings almacen(texto(c.datos() / "ajustes-prueba.ini"));
    return Preferencias::cargar(almacen).formatoGrabacion;
}

// Stores preferences whose recording format is `formato` for the run, as a user's choice.
void prepararPreferencias(const CorridaPrograma& c, Grabadora::Formato formato) {
    AlmacenQSettings almacen(texto(c.datos() / "ajustes-prueba.ini"));
    Preferencias p = Preferencias::cargar(almacen);
    p.formatoGrabacion = formato;
    p.guardar(almacen);
}

fs::path carpetaGrabaciones(const CorridaPrograma& c) {
    return c.casa() / "Music/Tarvela DJ/Grabaciones";
}

// Nothing on standard error but the line of an audio thread without real-time priority.
void sinErrores(const CorridaPrograma& c) {
    for (const QString& l : c.errores.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(l.contains(u"tiempo real"_s)) << l.toStdString();
}

// A recording run that went well: status 0, nothing printed, the output a WAV as its name
// says though the user records in M4A (a choice that stays), nothing left behind in the
// recordings folder.
void grabacionEntregada(const CorridaPrograma& c, const fs::path& salida) {
    ASSERT_EQ(c.estado, 0);
    EXPECT_TRUE(c.salida.isEmpty()) << c.salida.toStdString();
    sinErrores(c);
    EXPECT_EQ(leerMedio(salida).contenedor, "wav");
    EXPECT_EQ(formatoDelUsuario(c), Grabadora::Formato::aac);
    EXPECT_TRUE(fs::is_empty(carpetaGrabaciones(c)));
}

// A wrong use of a mode: what it must say and return, and the files it must leave alone.
struct MalUso {
    const char* nombre;
    CorridaPrograma corrida;
    int estado;
    QString mensaje; // how standard error begins
    std::vector<fs::path> ausentes;
};

class ModosPrograma : public ::testing::Test {
protected:
    static void SetUpTestSuite();

    static inline fs::path raiz, pistas, pistaA, pistaB;
    static inline std::string contenidoA, contenidoB;
    static inline std::optional<CorridaPrograma> sync, loop, tiempos;
    static inline std::deque<MalUso> malUsos;
};

void ModosPrograma::SetUpTestSuite() {
    raiz = carpetaTemporal("modos");
    pistas = raiz / "pistas";
    if (completa) {
        ejecutar({std::string(TARVELA_SCRIPTS) + "/generar-pistas-prueba", pistas.string(),
                  segundosPistas});
    } else {
        // The wrong uses never play them: small stand-ins are enough.
        fs::create_directories(pistas);
        std::ofstream(pistas / "pista-a.wav") << "pista A";
        std::ofstream(pistas / "pista-b.mp4") << "pista B";
    }
    pistaA = pistas / "pista-a.wav";
    pistaB = pistas / "pista-b.mp4";
    contenidoA = leerTodo(pistaA);
    contenidoB = leerTodo(pistaB);
    const QString a = texto(pistaA), b = texto(pistaB);
    const fs::path salidas = raiz / "salidas";
    fs::create_directories(salidas);
    std::vector<CorridaPrograma*> todas;
    const auto offscreen = [](CorridaPrograma& c) {
        c.entorno.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return &c;
    };

    if (completa) {
        // The user records in M4A; the recordings follow their outputs' extension.
        sync = corridaPrograma(raiz, u"sync"_s,
                               {u"--prueba-sync"_s, a, b, texto(salidas / "sync.wav")});
        loop = corridaPrograma(
            raiz, u"loop"_s,
            {u"--prueba-loop"_s, a, texto(salidas / "loop.wav"), texto(salidas / "loop.txt")});
        tiempos = corridaPrograma(raiz, u"tiempos"_s, {u"--prueba-tiempos"_s, a, b});
        for (CorridaPrograma* c : {&*sync, &*loop}) {
            prepararPreferencias(*c, Grabadora::Formato::aac);
            todas.push_back(offscreen(*c));
        }
        todas.push_back(offscreen(*tiempos));
    }

    // A folder where nothing can be written (for the superuser too: the kernel's own).
    const fs::path cerrada = geteuid() == 0 ? fs::path("/proc") : raiz / "cerrada";
    if (geteuid() != 0) {
        fs::create_directories(cerrada);
        fs::permissions(cerrada, fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
    }
    const QString falta = texto(pistas / "falta.wav");
    const QString otra = texto(salidas / "otra.wav"), registro = texto(salidas / "registro.txt");
    const QString usoSync = u"\nUso: --prueba-sync <pista A> <pista B> <salida>"_s;
    const QString usoLoop = u"\nUso: --prueba-loop <pista> <salida> <registro>"_s;
    const auto uso = [&](const char* nombre, QStringList args, int estado, QString mensaje,
                         std::vector<fs::path> ausentes) {
        MalUso& m = malUsos.emplace_back(
            MalUso{nombre, corridaPrograma(raiz, QString::fromUtf8(nombre), std::move(args)),
                   estado, std::move(mensaje), std::move(ausentes)});
        todas.push_back(offscreen(m.corrida));
    };
    const QString cerradaSalida = texto(cerrada / "salida.wav");
    const QString cerradaRegistro = texto(cerrada / "registro.txt");
    const QString noEscribe = u"No se puede escribir en la carpeta de la salida: "_s;
    const QString esPista = u"La salida es una de las pistas: "_s;
    uso("sync-sin-pista", {u"--prueba-sync"_s, falta, b, otra}, 1, u"No se pudo abrir"_s,
        {salidas / "otra.wav"});
    uso("sync-sobre-pista", {u"--prueba-sync"_s, a, b, b}, 2, esPista + b + usoSync, {});
    uso("sync-cerrada", {u"--prueba-sync"_s, a, b, cerradaSalida}, 2,
        noEscribe + cerradaSalida + usoSync, {cerrada / "salida.wav"});
    uso("loop-sin-pista", {u"--prueba-loop"_s, falta, otra, registro}, 1, u"No se pudo abrir"_s,
        {salidas / "otra.wav", salidas / "registro.txt"});
    uso("loop-sobre-pista", {u"--prueba-loop"_s, a, otra, a}, 2, esPista + a + usoLoop,
        {salidas / "otra.wav"});
    uso("loop-cerrada", {u"--prueba-loop"_s, a, otra, cerradaRegistro}, 2,
        noEscribe + cerradaRegistro + usoLoop, {salidas / "otra.wav", cerrada / "registro.txt"});
    // Nothing to measure: no figure, and the engine never made, nor its folders and library.
    const fs::path sinPista = raiz / "tiempos-sin-pista";
    uso("tiempos-sin-pista", {u"--prueba-tiempos"_s, falta}, 1,
        u"No existe la pista "_s + falta + u"\nNo se midió ninguna pista.\n"_s,
        {sinPista / "datos/biblioteca2.json", sinPista / "casa/Music",
         sinPista / "casa/.cache/Tarvela DJ"});

    // The recordings take about twenty seconds each; the wrong uses end within one or two.
    correrProgramas(QStringLiteral(TARVELA_PROGRAMA), todas, 8, 300);
}

// ---- The sync recording ----

// What the program's analysis found for the generated track of that tempo, from the run's
// cache of analyses.
std::optional<Analisis> analisisDe(const CorridaPrograma& c, double bpm) {
    const fs::path cache = c.datos() / ("analisis" + std::to_string(Analisis::version));
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cache, ec))
        if (const auto a = Analisis::desdeJson(leerTodo(e.path()));
            a && std::fabs(a->bpm - bpm) < 1)
            return a;
    return std::nullopt;
}

// How far after its kicks (every beat of a generated track starts on one) a track's beat grid
// sits, in seconds of the track, within half a beat either way.
double rejillaTrasBombos(const Analisis& a) {
    const double periodo = 60 / a.bpm;
    return a.primerBeat - periodo * std::round(a.primerBeat / periodo);
}

// Where B's kicks fall against A's beats in the sync recording, in milliseconds (B later:
// positive), one value per beat of A with room around it.
struct MedidaSync {
    std::vector<double> desfasesMs;
    double parecidoCharles = 0; // how surely A was found
    std::vector<double> errorA; // the same measure on A's own share: 0 when it is sound
};

MedidaSync medirSync(const std::vector<float>& rec, const std::vector<float>& a) {
    MedidaSync r;
    // What repeats in every beat of A: its kick, hi-hat and the chord's root (110 cycles a
    // beat); the chord's two other notes, which drift across beats, average out.
    std::vector<float> beat(size_t(beatA), 0.0f);
    const int64_t beats = std::min<int64_t>(48, int64_t(a.size()) / beatA - 1);
    for (int64_t k = 1; k <= beats; ++k)
        for (int64_t j = 0; j < beatA; ++j)
            beat[size_t(j)] += a[size_t(k * beatA + j)] / float(beats);

    // A plays at its own speed, sample for sample: its hi-hat (half a beat into each beat) is
    // found in the recording's first beat; B's hi-hat is other noise.
    const std::vector<float> hr = agudos(rec), hb = agudos(beat);
    constexpr int largoCharles = 512;
    const Coincidencia charles = buscar(hb, beatA / 2, hr, 0, beatA - 1, largoCharles);
    r.parecidoCharles = charles.parecido;
    // rec[n] holds A's beat frame (n + fase) mod beatA.
    const int64_t fase = ((beatA / 2 - charles.desfase) % beatA + beatA) % beatA;
    std::vector<float> deA(rec.size());
    for (size_t n = 0; n < rec.size(); ++n)
        deA[n] = beat[size_t((int64_t(n) + fase) % beatA)];
    // A's gain from the hi-hats alone, which B does not share.
    const double g = ganancia(hr, 0, agudos(deA), 0, int(rec.size()));
    std::vector<float> soloB(rec.size()), soloA(rec.size());
    for (size_t n = 0; n < rec.size(); ++n) {
        soloA[n] = float(g * deA[n]);
        soloB[n] = rec[n] - soloA[n];
    }

    // Each kick found by its first 2048 samples (the sweep down from 165 Hz), within half a
    // beat either way of A's.
    constexpr int largoBombo = 2048;
    for (int64_t n = (beatA - fase) % beatA; n + beatA / 2 + largoBombo <= int64_t(rec.size());
         n += beatA) {
        if (n < beatA / 2) continue;
        const Coincidencia b = buscar(beat, 0, soloB, n - beatA / 2, n + beatA / 2, largoBombo);
        const Coincidencia propio =
            buscar(beat, 0, soloA, n - beatA / 2, n + beatA / 2, largoBombo);
        r.desfasesMs.push_back(double(b.desfase - n) / sr * 1000);
        r.errorA.push_back(double(propio.desfase - n) / sr * 1000);
    }
    return r;
}

TEST_F(ModosPrograma, SyncGrabaLosBeatsDeBSobreLosDeA) {
    if (!completa) GTEST_SKIP() << "solo en la forma completa";
    const CorridaPrograma& c = *sync;
    SCOPED_TRACE(c.errores.toStdString());
    const fs::path salida = raiz / "salidas/sync.wav";
    ASSERT_NO_FATAL_FAILURE(grabacionEntregada(c, salida));

    // Four seconds to the frame: the mode counts the frames it records.
    const std::vector<float> rec = leerMono(salida);
    EXPECT_EQ(rec.size(), size_t(4 * sr));

    const MedidaSync m = medirSync(rec, leerMono(pistaA));
    ASSERT_GT(m.parecidoCharles, 0.8) << "A no está en la grabación";
    ASSERT_GE(m.desfasesMs.size(), 6u);
    std::string medidas;
    for (size_t i = 0; i < m.desfasesMs.size(); ++i) {
        medidas += std::to_string(m.desfasesMs[i]) + " ";
        // The measure finds A's own kicks where A's beats are.
        EXPECT_NEAR(m.errorA[i], 0, 0.1);
    }
    SCOPED_TRACE("B tras A (ms): " + medidas);

    // Sync lays B's beat grid on A's: B's kicks land where the two grids put them.
    const auto a = analisisDe(c, 120), b = analisisDe(c, 126);
    ASSERT_TRUE(a && b) << "sin los análisis de las pistas";
    const double rejillaA = rejillaTrasBombos(*a), rejillaB = rejillaTrasBombos(*b);
    const double previstoMs = (rejillaA - rejillaB * b->bpm / a->bpm) * 1000;
    for (const double d : m.desfasesMs)
        EXPECT_NEAR(d, previstoMs, 3.0) << "donde las rejillas ponen los bombos de B";
    // Beats on beats: both grids on their kicks' attack, so B's kicks on A's.
    SCOPED_TRACE("rejillas tras sus bombos (ms): A " + std::to_string(rejillaA * 1000) + ", B " +
                 std::to_string(rejillaB * 1000));
    for (const double d : m.desfasesMs)
        EXPECT_LE(std::fabs(d), 5.0) << "los bombos de B lejos de los de A";
}

// ---- The loop recording ----

struct Evento {
    QString nombre;
    QStringList valores;
    int64_t cuadros() const { return valores.value(0).toLongLong(); }
    double valor(int i) const { return valores.value(i).toDouble(); }
};

std::vector<Evento> leerRegistro(const fs::path& archivo) {
    std::vector<Evento> r;
    for (const QString& l : QString::fromStdString(leerTodo(archivo)).split(u'\n')) {
        QStringList partes = l.split(u' ');
        const QString nombre = partes.takeFirst();
        r.push_back({nombre, partes});
    }
    return r;
}

// The seams of a loop [ini, fin) (seconds in the track) set at frame `desde` of the
// recording, for its first `vueltas` turns: the frame of each, where the read head reached
// the loop's end and jumped back to its start (found where the recording plays the track
// from the loop's start again, after the crossfade). Checks on the way that before each
// seam the recording played the track up to the loop's end, and that no seam clicks: the
// largest step between two samples of a seam and its crossfade is no larger than the
// largest of the track itself around the loop.
// The recording and the track as they are, and smoothed for finding one in the other.
struct Senales {
    std::vector<float> rec, pista, recSuave, pistaSuave;
};

std::vector<double> costuras(const Senales& x, int64_t desde, double ini, double fin, int vueltas) {
    const std::vector<float>&rec = x.recSuave, &pista = x.pistaSuave;
    const double i0 = ini * sr, f0 = fin * sr, largo = f0 - i0;
    constexpr int ventana = 1024;
    // Where in the track the recording was just before the loop was set (the loop may seam
    // soon after its event): up to a beat and this stretch before the loop's start, or within
    // the loop.
    const int64_t antes = desde - ventana - 16;
    const Coincidencia c0 = buscar(rec, antes, pista, int64_t(i0) - beatA - ventana - 16,
                                   int64_t(std::ceil(f0)), ventana);
    EXPECT_GT(c0.parecido, suena) << "la pista no suena antes del cuadro " << desde;
    if (c0.parecido <= suena) return {};
    const float pasoPista = mayorPaso(x.pista, int64_t(i0 - 0.1 * sr), int64_t(f0 + 0.1 * sr));
    std::vector<double> r;
    double s = double(antes) + (f0 - double(c0.desfase));
    for (int k = 0; k < vueltas; ++k) {
        SCOPED_TRACE("vuelta " + std::to_string(k));
        const int64_t n = int64_t(std::ceil(s)) + fundido + 8;
        const int64_t esperado = std::llround(i0 + (double(n) - s));
        const Coincidencia d = buscar(rec, n, pista, esperado - 64, esperado + 64, ventana);
        EXPECT_GT(d.parecido, suena) << "tras la costura no suena el inicio del loop";
        if (d.parecido <= suena) return r;
        const double costura = double(n) - (double(d.desfase) - i0);
        const int64_t m = int64_t(costura) - ventana - 8;
        EXPECT_GT(parecido(rec, m, pista, std::llround(f0 - (costura - double(m))), ventana), suena)
            << "antes de la costura no suena el final del loop";
        const double g = ganancia(x.rec, n, x.pista, d.desfase, ventana);
        const float paso =
            mayorPaso(x.rec, int64_t(costura) - 2, int64_t(std::ceil(costura)) + fundido + 2);
        EXPECT_LE(paso, g * pasoPista + 3.0 / 32768) << "un clic en la costura " << costura;
        r.push_back(costura);
        s = costura + largo;
    }
    return r;
}

TEST_F(ModosPrograma, LoopCoseDondeDiceSuRegistro) {
    if (!completa) GTEST_SKIP() << "solo en la forma completa";
    const CorridaPrograma& c = *loop;
    SCOPED_TRACE(c.errores.toStdString());
    const fs::path salida = raiz / "salidas/loop.wav";
    ASSERT_NO_FATAL_FAILURE(grabacionEntregada(c, salida));

    Senales x{leerMono(salida), leerMono(pistaA), {}, {}};
    x.recSuave = suavizar(x.rec, suave);
    x.pistaSuave = suavizar(x.pista, suave);
    const std::vector<float>&rec = x.recSuave, &pista = x.pistaSuave;
    const std::vector<Evento> ev = leerRegistro(raiz / "salidas/loop.txt");
    const char* nombres[] = {"latencia_salida", "loop",          "loopcorto",   "hotcue",
                             "bounce",          "bouncefin",     "bouncefin2",  "bounce2",
                             "bounce2fin",      "bounce2",       "bounce2fin",  "pausa_directo",
                             "play_directo",    "pausa_keylock", "play_keylock"};
    ASSERT_EQ(ev.size(), std::size(nombres));
    int64_t antes = 0;
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].nombre, QString::fromLatin1(nombres[i]));
        if (i == 0 || ev[i].nombre == u"bouncefin2"_s) continue;
        // The recording runs throughout: its frames only grow, and every event is in it.
        EXPECT_GE(ev[i].cuadros(), antes) << nombres[i];
        EXPECT_LT(ev[i].cuadros(), int64_t(rec.size())) << nombres[i];
        antes = ev[i].cuadros();
    }

    // Each loop from where the log sets it: its length that many beats at the track's tempo
    // (within 0.1 ms), its seams that far apart, the first one within a turn of the event.
    struct Caso {
        size_t linea;
        double beats;
        int vueltas;
    };
    for (const Caso caso : {Caso{1, 1, 2}, Caso{2, 0.125, 8}, Caso{4, 0.25, 5}}) {
        const Evento& e = ev[caso.linea];
        SCOPED_TRACE(e.nombre.toStdString());
        const double largo = caso.beats * double(beatA);
        const double ini = e.valor(1);
        // The bounce's log gives its start; its end is where its length puts it.
        const double fin = caso.linea == 4 ? ini + largo / sr : e.valor(2);
        EXPECT_NEAR((fin - ini) * sr, largo, decimaDeMs);
        const std::vector<double> s = costuras(x, e.cuadros(), ini, fin, caso.vueltas);
        ASSERT_EQ(s.size(), size_t(caso.vueltas));
        EXPECT_GE(s[0], double(e.cuadros()));
        EXPECT_LE(s[0], double(e.cuadros()) + largo + demora);
        for (size_t k = 1; k < s.size(); ++k)
            EXPECT_NEAR(s[k] - s[k - 1], largo, decimaDeMs) << "vuelta " << k;
    }

    // The hot cue: right after its event the recording plays on from the cue's time.
    {
        const Evento& e = ev[3];
        const double destino = e.valor(1) * sr;
        // Measured once the jump is surely behind.
        const int64_t tras = demora + bloque;
        const int64_t n = e.cuadros() + tras;
        const Coincidencia d = buscar(rec, n, pista, std::llround(destino) + tras - demora,
                                      std::llround(destino) + tras, 1024);
        EXPECT_GT(d.parecido, suena) << "no suena el hot cue";
        const double salto = double(n) - (double(d.desfase) - destino);
        EXPECT_GE(salto, double(e.cuadros()));
        EXPECT_LE(salto, double(e.cuadros()) + demora);
    }
}

// ---- The timing measurement ----

TEST_F(ModosPrograma, TiemposDentroDeSusCotas) {
    if (!completa) GTEST_SKIP() << "solo en la forma completa";
    const CorridaPrograma& c = *tiempos;
    SCOPED_TRACE(c.salida.toStdString() + c.errores.toStdString());
    ASSERT_EQ(c.estado, 0);
    sinErrores(c);
    const QStringList lineas = c.salida.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 5);
    const struct {
        const char* nombre;
        double bpm;
    } pistasMedidas[] = {{"pista-a.wav", 120}, {"pista-b.mp4", 126}};
    const QRegularExpression cifra(u"(loop \\d+|½ \\(16→8\\)|×2 \\(8→32\\)|salto −?16|peor) "
                                   u"(\\d+\\.\\d\\d) ms"_s);
    for (int i = 0; i < 2; ++i) {
        const auto& p = pistasMedidas[i];
        EXPECT_EQ(lineas[2 * i], u"… "_s + QString::fromLatin1(p.nombre));
        const QString& l = lineas[2 * i + 1];
        SCOPED_TRACE(l.toStdString());
        EXPECT_TRUE(l.startsWith(QString::fromLatin1(p.nombre).leftJustified(30) +
                                 QString::asprintf(" verdad %7.3f · detectado ", p.bpm)));
        EXPECT_TRUE(l.contains(u"(tempo fijo)"_s));
        int cifras = 0;
        for (auto it = cifra.globalMatch(l); it.hasNext(); ++cifras) {
            const auto m = it.next();
            const double cota = esEtiquetaLoop(m.captured(1)) ? cotaLoopsMs : cotaSaltosMs;
            EXPECT_LE(m.captured(2).toDouble(), cota) << m.captured(1).toStdString();
        }
        // Four loop lengths, the halved and the doubled loop, two jumps and the worst.
        EXPECT_EQ(cifras, 9);
    }
    const QRegularExpression final(u"^Peor error de final de loop en todas: (\\d+\\.\\d\\d) ms$"_s);
    const auto m = final.match(lineas[4]);
    ASSERT_TRUE(m.hasMatch()) << lineas[4].toStdString();
    EXPECT_LE(m.captured(1).toDouble(), cotaLoopsMs);
}

// ---- Wrong uses ----

TEST_F(ModosPrograma, MalUsoDiceQueYNoTocaNada) {
    for (const MalUso& m : malUsos) {
        const CorridaPrograma& c = m.corrida;
        SCOPED_TRACE(m.nombre);
        EXPECT_EQ(c.estado, m.estado) << c.errores.toStdString();
        EXPECT_TRUE(c.errores.startsWith(m.mensaje)) << c.errores.toStdString();
        // Standard output is for the reports only.
        EXPECT_TRUE(c.salida.isEmpty()) << c.salida.toStdString();
        for (const fs::path& p : m.ausentes)
            EXPECT_FALSE(fs::exists(p)) << p;
        const fs::path grabaciones = carpetaGrabaciones(c);
        EXPECT_TRUE(!fs::exists(grabaciones) || fs::is_empty(grabaciones));
    }
    EXPECT_EQ(leerTodo(pistaA), contenidoA);
    EXPECT_EQ(leerTodo(pistaB), contenidoB);
}

} // namespace
} // namespace tarvela
