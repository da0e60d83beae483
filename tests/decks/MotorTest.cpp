#include "decks/Motor.h"

#include "audio/Dispositivos.h"
#include "audio/Grabadora.h"
#include "audio/MezcladorRT.h"
#include "audio/SalidaAudio.h"
#include "decks/ControlesMezcla.h"
#include "decks/Deck.h"
#include "decks/Medidor.h"
#include "decks/VideoMotor.h"
#include "library/Biblioteca.h"
#include "plataforma/AlmacenAjustes.h"
#include "plataforma/Reloj.h"
#include "soporte/AudioPrueba.h"
#include "soporte/ColaManual.h"
#include "soporte/ContadorRT.h"
#include "soporte/DiscoLleno.h"
#include "soporte/FuentePrueba.h"
#include "soporte/Medios.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;

const QString clavePrefs = QString::fromLatin1(Preferencias::clave);

MotorPrueba::Opciones conPrefs(const Preferencias& p) {
    MotorPrueba::Opciones o;
    o.ajustes.insert(clavePrefs, p.json());
    return o;
}

QString uidPrueba(const char* nombre) {
    return QString("Prueba: ") + nombre;
}

TEST(Motor, ConstruccionAplicaLasPreferenciasSinGuardarlas) {
    Preferencias p;
    p.curva = CurvaCrossfader::lineal;
    p.limitador = false;
    p.tiempoArranque = 0.5;
    p.tiempoFrenado = 1.5;
    p.rangoPitch = 0.16;
    p.migracionAutomix2 = true;
    MotorPrueba m(conPrefs(p));
    EXPECT_EQ(m->prefs(), p);
    EXPECT_EQ(m.ajustes->escrituras(), 1) << "only the test's own write";
    EXPECT_EQ(Motor::actual(), &m.motor());

    MezcladorRT& mx = m->mezclador();
    mx.candado.con([&] {
        EXPECT_EQ(mx.curva, CurvaCrossfader::lineal);
        EXPECT_FALSE(mx.limitador);
        EXPECT_EQ(mx.crossfader, 0);
        for (int i = 0; i < Motor::numDecks; ++i)
            EXPECT_FLOAT_EQ(mx.volumenes[size_t(i)], 0.85f * 0.85f);
        EXPECT_EQ(mx.asignacion[0], AsignacionCrossfader::izquierda);
        EXPECT_EQ(mx.asignacion[1], AsignacionCrossfader::derecha);
        EXPECT_EQ(mx.asignacion[2], AsignacionCrossfader::izquierda);
        EXPECT_EQ(mx.asignacion[3], AsignacionCrossfader::derecha);
        EXPECT_EQ(mx.preescucha, ModoPreescucha::apagado);
    });
    for (int i = 0; i < Motor::numDecks; ++i) {
        Deck& d = m->deck(i);
        EXPECT_EQ(d.id, i);
        EXPECT_EQ(d.motor(), &m.motor());
        EXPECT_EQ(d.rango(), 0.16);
        EXPECT_EQ(mx.decks[size_t(i)].get(), &d.rt());
        EXPECT_EQ(d.rt().tiempoArranque.valor(), 0.5);
        EXPECT_EQ(d.rt().tiempoFrenado.valor(), 1.5);
    }
    EXPECT_EQ(m->controles().motor(), &m.motor());

    // The main output runs on the default device; nothing else was opened.
    ASSERT_EQ(m.audio.aperturas.size(), 1u);
    EXPECT_TRUE(m.audio.aperturas[0].salida);
    EXPECT_EQ(m.audio.aperturas[0].indice, -1);
    EXPECT_TRUE(m->salida().enMarcha());
    EXPECT_FALSE(m->salida().sinSalida());
    EXPECT_EQ(m->aviso(), std::nullopt);
}

TEST(Motor, ActualSeVaConElMotor) {
    {
        MotorPrueba m;
        EXPECT_EQ(Motor::actual(), &m.motor());
    }
    EXPECT_EQ(Motor::actual(), nullptr);
}

TEST(Motor, SalidaYAuricularesSegunLasPreferencias) {
    struct Caso {
        const char* nombre;
        QString salida;
        ModoPreescucha preescucha;
        QString auriculares;
        std::vector<int> aperturas; // device index of each output opened
        std::optional<QString> aviso;
    };
    const Caso casos[] = {
        {"dispositivo elegido", uidPrueba("Auriculares"), ModoPreescucha::apagado, "", {1}, {}},
        {"dispositivo que ya no está", "ALSA: USB", ModoPreescucha::apagado, "", {-1}, {}},
        {"auriculares en el otro dispositivo",
         "",
         ModoPreescucha::dispositivo,
         uidPrueba("Auriculares"),
         {-1, 1},
         {}},
        {"auriculares sin elegir",
         "",
         ModoPreescucha::dispositivo,
         "",
         {-1},
         "Elige el dispositivo de auriculares en Preferencias > Audio"},
        {"auriculares que ya no están",
         "",
         ModoPreescucha::dispositivo,
         "ALSA: USB",
         {-1},
         "Elige el dispositivo de auriculares en Preferencias > Audio"},
        {"cue dividido", "", ModoPreescucha::dividido, uidPrueba("Auriculares"), {-1}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Preferencias p;
        p.dispositivoSalida = c.salida;
        p.preescucha = c.preescucha;
        p.dispositivoAuriculares = c.auriculares;
        MotorPrueba m(conPrefs(p));
        std::vector<int> abiertas;
        for (const auto& a : m.audio.aperturas)
            if (a.salida) abiertas.push_back(a.indice);
        EXPECT_EQ(abiertas, c.aperturas);
        EXPECT_EQ(m->aviso(), c.aviso);
        EXPECT_EQ(m->salida().hayAuriculares(), c.aperturas.size() == 2);
        m->mezclador().candado.con([&] { EXPECT_EQ(m->mezclador().preescucha, c.preescucha); });
    }
}

TEST(Motor, SinAudioElMotorSigueYLoDice) {
    MotorPrueba::Opciones o;
    o.antes = [](MotorPrueba& m) { m.audio.fallo = "el dispositivo está ocupado"; };
    MotorPrueba m(o);
    EXPECT_EQ(m->aviso(), QString("No se pudo iniciar el audio: el dispositivo está ocupado"));
    EXPECT_FALSE(m->salida().enMarcha());
    m.paso(3);
    EXPECT_NEAR(m->ultimoPaso(), 1.0 / 60, 1e-9);

    // The next start succeeds once the device is free.
    m.audio.fallo.reset();
    m->asegurarAudio();
    EXPECT_TRUE(m->salida().enMarcha());
}

TEST(Motor, PasoDeLosDecksLimitadoA01) {
    MotorPrueba m;
    struct Paso {
        double segundos; // since the previous tick (or construction)
        double paso;     // handed to the decks
    };
    const Paso pasos[] = {{0.5, 0.1}, {1.0 / 60, 1.0 / 60}, {0.05, 0.05}, {0.1, 0.1},
                          {2.0, 0.1}, {0.1000001, 0.1},     {0, 0}};
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.segundos);
        m.reloj->avanzar(p.segundos);
        m->tick();
        EXPECT_NEAR(m->ultimoPaso(), p.paso, 1e-9);
    }
}

// After a stall the decks move by 0.1 s, while a crossfader slide follows the real time.
TEST(Motor, UnaPausaLargaNoFrenaLaAnimacion) {
    MotorPrueba m;
    m->animarCrossfader(1, 1.0);
    m.reloj->avanzar(0.25);
    m->tick();
    EXPECT_NEAR(m->crossfader(), 0.15625, 1e-12); // smoothstep of 0.25
    m.reloj->avanzar(2);
    m->tick();
    EXPECT_EQ(m->ultimoPaso(), 0.1);
    EXPECT_EQ(m->crossfader(), 1);
    m->mezclador().candado.con([&] { EXPECT_EQ(m->mezclador().crossfader, 1); });
    // The slide is over: a hand move stays.
    m->ponerCrossfader(-0.5);
    m.paso();
    EXPECT_EQ(m->crossfader(), -0.5);
}

TEST(Motor, ElCorteAutomaticoSigueAlRelojDePared) {
    MotorPrueba m;
    m->animarCrossfader(0.3, 10);
    m->autoCorte(true, true);
    // Eighths of a second of the wall clock: even ones left, odd ones right.
    const double base = 762728709.0;
    const struct {
        double pared;
        double crossfader;
    } pasos[] = {{base + 0.01, -1}, {base + 0.13, 1}, {base + 0.26, -1}, {base + 0.374, 1},
                 {base + 0.376, 1}, {base + 0.5, -1}, {base + 0.625, 1}};
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.pared - base);
        m.reloj->ponerPared(p.pared);
        m.paso();
        EXPECT_EQ(m->crossfader(), p.crossfader);
    }
    // Released on the right it goes to the right end; slow cuts change four times a second.
    m->autoCorte(false, true);
    EXPECT_EQ(m->crossfader(), 1);
    m->ponerCrossfader(-0.2);
    m->autoCorte(true, false);
    m.reloj->ponerPared(base + 0.3);
    m.paso();
    EXPECT_EQ(m->crossfader(), 1);
    m->autoCorte(false, false);
    EXPECT_EQ(m->crossfader(), 1);
    m->ponerCrossfader(0);
    m->autoCorte(true, false);
    m->autoCorte(false, false);
    EXPECT_EQ(m->crossfader(), -1) << "0 counts as the left side";
}

TEST(Motor, SinMasterElMezcladorConservaElTempo) {
    MotorPrueba m;
    MezcladorRT& mx = m->mezclador();
    mx.candado.con([&] {
        mx.bpmMaster = 99;
        mx.beatMaster = 7;
        mx.tocandoMaster = true;
    });
    m.paso();
    mx.candado.con([&] {
        EXPECT_EQ(mx.bpmMaster, 99);
        EXPECT_EQ(mx.beatMaster, 7);
        EXPECT_TRUE(mx.tocandoMaster);
    });
    // A master without a known tempo publishes 120.
    m->ponerMasterID(1);
    EXPECT_EQ(m->master(), &m->deck(1));
    m.paso();
    mx.candado.con([&] {
        EXPECT_EQ(mx.bpmMaster, 120);
        EXPECT_EQ(mx.beatMaster, 0);
        EXPECT_FALSE(mx.tocandoMaster);
    });
}

// A pad gives the master a peak without any deck.
void sonarPad(MezcladorRT& mx, float valor, int frames, float samplerVolumen) {
    std::vector<float> muestras(2 * size_t(frames), valor);
    mx.candado.con([&] {
        mx.samplerVolumen = samplerVolumen;
        mx.pads[0].instalar(std::move(muestras), 1, false);
        mx.pads[0].posicion = 0;
    });
}

TEST(Motor, MedidorSigueAlPicoYCae) {
    MotorPrueba m;
    Medidor& med = m->medidor();
    int avisos = 0;
    QObject::connect(&med, &Medidor::cambio, [&] { ++avisos; });
    sonarPad(m->mezclador(), 1, 2 * MotorPrueba::framesPorPaso, 4);
    m.paso();
    EXPECT_TRUE(med.limitando());
    const float pico = med.maestro();
    EXPECT_GT(pico, 0.5f);
    m.paso(2); // the pad's second step, then the limiter's delayed tail
    float nivel = med.maestro();
    int pasos = 0;
    // Silence: 15 % less a tick while the fall exceeds 0.003, then at rest at 0.
    for (; nivel > 0 && pasos < 100; ++pasos) {
        m.paso();
        const float v = med.maestro();
        if (0.15f * nivel > 0.003f)
            EXPECT_FLOAT_EQ(v, 0.85f * nivel);
        else
            EXPECT_EQ(v, 0);
        nivel = v;
    }
    EXPECT_EQ(nivel, 0);
    EXPECT_GT(pasos, 20);
    m.paso(60);
    EXPECT_FALSE(med.limitando());
    EXPECT_EQ(med.maestro(), 0);
    EXPECT_EQ(avisos, 2) << "limitando published on its two flips only";
}

TEST(Motor, LaGrabacionSeDetieneAlLimite) {
    struct Caso {
        double minutos;
        double sigue;  // seconds after which it still records
        double parada; // seconds at whose tick it has stopped (0: never)
    };
    const Caso casos[] = {{1, 60, 60.01}, {0.5, 30, 30.02}, {0, 1000, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.minutos);
        MotorPrueba m;
        Preferencias p = m->prefs();
        p.pararGrabacionMin = c.minutos;
        m->ponerPrefs(p);
        // The recording clock counts from construction here: nothing else set its start.
        m->ponerGrabando(ModoGrabacion::audio);
        m->mezclador().grabando = true;
        m.reloj->avanzar(c.sigue);
        m->tick();
        EXPECT_EQ(m->grabando(), ModoGrabacion::audio);
        EXPECT_NEAR(m->medidor().grabado(), c.sigue, 1e-6);
        if (c.parada == 0) continue;
        m.reloj->avanzar(c.parada - c.sigue);
        m->tick();
        EXPECT_EQ(m->grabando(), std::nullopt);
        EXPECT_FALSE(m->mezclador().grabando);
        EXPECT_NEAR(m->medidor().grabado(), c.parada, 1e-6) << "kept after the stop";
    }
}

TEST(Motor, PreferenciasIgualesNoSeGuardanNiAplican) {
    MotorPrueba m;
    const int antes = m.ajustes->escrituras();
    MezcladorRT& mx = m->mezclador();
    mx.candado.con([&] { mx.curva = CurvaCrossfader::corte; });
    int avisos = 0;
    QObject::connect(&m.motor(), &Motor::prefsCambiadas, [&] { ++avisos; });
    m->ponerPrefs(m->prefs());
    EXPECT_EQ(m.ajustes->escrituras(), antes);
    mx.candado.con([&] { EXPECT_EQ(mx.curva, CurvaCrossfader::corte); });
    EXPECT_EQ(avisos, 1);
}

TEST(Motor, UnCambioDePreferenciasSeGuardaYAplica) {
    MotorPrueba m;
    Preferencias p = m->prefs();
    p.curva = CurvaCrossfader::potencia;
    p.tiempoFrenado = 2;
    p.rangoPitch = 0.5;
    m->ponerPrefs(p);
    EXPECT_EQ(Preferencias::cargar(*m.ajustes), p);
    m->mezclador().candado.con([&] { EXPECT_EQ(m->mezclador().curva, CurvaCrossfader::potencia); });
    EXPECT_EQ(m->deck(3).rt().tiempoFrenado.valor(), 2);
    EXPECT_EQ(m->deck(3).rango(), 0.5);

    // A new output device: the output opens again there, the headphones follow.
    p.dispositivoSalida = uidPrueba("Auriculares");
    p.preescucha = ModoPreescucha::dispositivo;
    m->ponerPrefs(p);
    ASSERT_EQ(m.audio.aperturas.size(), 2u);
    EXPECT_EQ(m.audio.aperturas[1].indice, 1);
    EXPECT_EQ(m->aviso(), QString("Elige el dispositivo de auriculares en Preferencias > Audio"));

    // Only the headphone device changes: the output stays as it is.
    m->ponerAviso(std::nullopt);
    p.dispositivoAuriculares = uidPrueba("Salida");
    m->ponerPrefs(p);
    ASSERT_EQ(m.audio.aperturas.size(), 3u);
    EXPECT_EQ(m.audio.aperturas[2].indice, 0);
    EXPECT_TRUE(m->salida().hayAuriculares());
    EXPECT_EQ(m->aviso(), std::nullopt);
}

// A number that is not finite keeps that field's previous value; the record is still saved,
// so later changes are not lost.
TEST(Motor, UnNumeroNoFinitoConservaElValorAnterior) {
    MotorPrueba m;
    Preferencias p = m->prefs();
    p.rangoPitch = std::numeric_limits<double>::quiet_NaN();
    p.tiempoArranque = 0.25;
    m->ponerPrefs(p);
    EXPECT_EQ(m->prefs().rangoPitch, 0.08);
    EXPECT_EQ(m->prefs().tiempoArranque, 0.25);
    EXPECT_EQ(Preferencias::cargar(*m.ajustes), m->prefs());
    EXPECT_EQ(m->deck(0).rt().tiempoArranque.valor(), 0.25);

    p = m->prefs();
    p.fotosCadaBeats = std::numeric_limits<double>::infinity();
    p.autoGain = false;
    m->ponerPrefs(p);
    EXPECT_EQ(m->prefs().fotosCadaBeats, 8);
    EXPECT_FALSE(Preferencias::cargar(*m.ajustes).autoGain);
}

// A burst of warnings leaves each on screen long enough to read: a newer one waits its turn
// until the one shown has had lecturaAviso seconds, unless the DJ dismisses it; a reason given
// again while shown or waiting is the same warning; the last stays until dismissed.
TEST(Motor, CadaAvisoQuedaElTiempoDeLeerlo) {
    MotorPrueba m;
    int cambios = 0;
    QObject::connect(&m.motor(), &Motor::avisoCambiado, [&] { ++cambios; });
    const auto esperar = [&](const char* aviso, size_t enEspera) {
        EXPECT_EQ(m->aviso(), aviso ? std::optional(QString(aviso)) : std::nullopt);
        EXPECT_EQ(m->avisosEnEspera(), enEspera);
    };
    const double t = Motor::lecturaAviso;
    m->ponerAviso(QStringLiteral("A"));
    m.reloj->avanzar(1);
    for (const char* aviso : {"B", "C", "B", "A"})
        m->ponerAviso(QString(aviso));
    esperar("A", 2);
    EXPECT_EQ(cambios, 1);
    m.reloj->avanzar(t - 1.01);
    m->tick();
    esperar("A", 2);
    m.reloj->avanzar(0.02);
    m->tick();
    esperar("B", 1);
    // Dismissed: the next shows at once, for its own full time.
    m->ponerAviso(std::nullopt);
    esperar("C", 0);
    m.reloj->avanzar(t - 0.01);
    m->ponerAviso(QStringLiteral("D"));
    m->tick();
    esperar("C", 1);
    m.reloj->avanzar(0.02);
    m->tick();
    esperar("D", 0);
    EXPECT_EQ(cambios, 4);
    // The last one stays; once it has had its time a newer one takes its place at once.
    m.reloj->avanzar(10 * t);
    m->tick();
    esperar("D", 0);
    m->ponerAviso(QStringLiteral("E"));
    esperar("E", 0);
    m->ponerAviso(std::nullopt);
    esperar(nullptr, 0);
    m->ponerAviso(std::nullopt);
    EXPECT_EQ(cambios, 6);
}

// A save that fails says so in the window's warning, and what was stored before stays; the
// change itself is in use until the program ends.
TEST(Motor, CadaGuardadoFallidoLoDiceElAviso) {
    MotorPrueba m;
    Preferencias p = m->prefs();
    p.altoFila = 30;
    m->ponerPrefs(p);
    const auto guardadas = m.ajustes->datos(clavePrefs);
    m.ajustes->fallo = "No se pudo escribir ajustes.ini.";
    p.altoFila = 32;
    m->ponerPrefs(p);
    EXPECT_EQ(m->aviso(), QStringLiteral("No se pudieron guardar las preferencias: No se pudo "
                                         "escribir ajustes.ini."));
    EXPECT_EQ(m->prefs().altoFila, 32);
    EXPECT_EQ(m.ajustes->datos(clavePrefs), guardadas);

    m->ponerAviso(std::nullopt);
    m->video().ponerCapasTexto({CapaTexto()});
    EXPECT_EQ(m->aviso(), QStringLiteral("No se pudieron guardar las capas de video: No se pudo "
                                         "escribir ajustes.ini."));
    m->ponerAviso(std::nullopt);
    m->ponerDisposicion(Disposicion::video);
    EXPECT_EQ(m->aviso(), QStringLiteral("No se pudo guardar la disposición: No se pudo escribir "
                                         "ajustes.ini."));
    EXPECT_EQ(m->disposicion(), Disposicion::video);

    m.ajustes->fallo.reset();
    m->ponerAviso(std::nullopt);
    const auto biblioteca = m.carpeta / "biblioteca2.json";
    m->biblioteca().guardarYa();
    const auto tamano = std::filesystem::file_size(biblioteca);
    {
        pruebas::DiscoLleno lleno(16);
        m->biblioteca().guardarYa();
    }
    EXPECT_EQ(m->aviso(), QStringLiteral("No se pudo guardar la biblioteca: No se pudo escribir "
                                         "biblioteca2.json."));
    EXPECT_EQ(std::filesystem::file_size(biblioteca), tamano);
}

// At start the engine removes what saves killed half-way left in its data folder (see
// TemporalesGuardado), before anything reads or writes there.
TEST(Motor, AlEmpezarQuitaLosTemporalesDeGuardadosInterrumpidos) {
    std::filesystem::path carpeta;
    MotorPrueba::Opciones o;
    o.antes = [&](MotorPrueba& m) {
        carpeta = m.carpeta;
        for (const char* n : {"sampler.json.xYzAbC", "biblioteca2.json.XyZaBc", "notas.txt"}) {
            std::ofstream(m.carpeta / n) << "[";
            std::filesystem::last_write_time(m.carpeta / n,
                                             std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::minutes(5));
        }
    };
    MotorPrueba m(o);
    EXPECT_FALSE(std::filesystem::exists(carpeta / "sampler.json.xYzAbC"));
    EXPECT_FALSE(std::filesystem::exists(carpeta / "biblioteca2.json.XyZaBc"));
    EXPECT_TRUE(std::filesystem::exists(carpeta / "notas.txt"));
}

TEST(Motor, ApagadoEnOrden) {
    for (const bool conGrabacion : {false, true}) {
        SCOPED_TRACE(conGrabacion);
        MotorPrueba m;
        Biblioteca& b = m->biblioteca();
        b.nuevaPlaylist("Para esta noche", {});
        ASSERT_TRUE(b.pendienteGuardar());
        std::optional<std::filesystem::path> archivo;
        if (conGrabacion) {
            archivo = pruebas::carpetaTemporal("apagado") / "Mezcla.wav";
            m->grabadora().empezar(*archivo, Grabadora::Formato::wav);
            m->mezclador().grabando = true;
            m->ponerGrabando(ModoGrabacion::audio);
            m.paso(30);
        }
        int paradas = 0;
        bool grabandoAlParar = true, pendienteAlParar = true;
        m.audio.alDetener = [&] {
            if (paradas++ > 0) return;
            grabandoAlParar = m->grabadora().activa() || m->grabando().has_value();
            pendienteAlParar = b.pendienteGuardar() || !std::filesystem::exists(b.archivo());
        };
        m->detenerTodo();
        EXPECT_EQ(paradas, 1);
        EXPECT_FALSE(grabandoAlParar) << "the recording ends before the output stops";
        EXPECT_FALSE(pendienteAlParar) << "the library is saved before the output stops";
        EXPECT_FALSE(m->salida().enMarcha());
        EXPECT_EQ(m.audio.activos, 0);
        EXPECT_FALSE(m->mezclador().grabando);
        if (archivo) {
            EXPECT_GT(std::filesystem::file_size(*archivo), 44u);
        }
        m.audio.alDetener = nullptr;
    }
}

// An import and a folder rescan compete with the audio: they run on the engine's background
// executor (at background priority), never on the shared pool at normal priority.
TEST(Motor, LaBibliotecaImportaYExploraEnElEjecutorDeFondo) {
    MotorPrueba m;
    m.fondo->descartar();
    Biblioteca& b = m->biblioteca();
    const auto archivo = pruebas::generarMedio(
        "importada.wav", {{"-f", "lavfi", "-i", "sine=frequency=440:duration=1"}});
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(archivo.parent_path().string()));

    b.agregar({url});
    EXPECT_EQ(m.fondo->pendientes(), 1u);
    b.refrescar();
    EXPECT_EQ(m.fondo->pendientes(), 2u);
    m.fondo->ejecutarTodo();
    EXPECT_TRUE(pruebas::girarHasta([&] { return !b.importando(); }));
    EXPECT_EQ(b.pistas().size(), 1u);
}

// Without a test driving it, the engine ticks by itself on the main thread's event loop.
TEST(Motor, ElTemporizadorLlamaAlTick) {
    pruebas::ProveedorPrueba audio;
    EntornoMotor e;
    e.fondo = std::make_shared<pruebas::ColaManual>();
    e.ajustes = std::make_shared<AlmacenMemoria>();
    e.audio = &audio;
    e.carpetaDatos = pruebas::carpetaTemporal("temporizador");
    Motor m(std::move(e));
    EXPECT_EQ(m.ultimoPaso(), 0);
    EXPECT_TRUE(pruebas::girarHasta([&] { return m.ultimoPaso() > 0; }));
    EXPECT_LE(m.ultimoPaso(), Motor::pasoMaximo);
}

// What later tests rely on: at every tick a playing deck is heard exactly where the rendered
// audio ends.
TEST(MotorPrueba, LasPosicionesNoDerivan) {
    MotorPrueba m;
    DeckRT& rt = m->deck(0).rt();
    auto fuente = pruebas::fuenteSeno("posiciones", 44100 * 20, 440);
    rt.candado.con([&] {
        rt.cargar(fuente);
        rt.reproducir();
    });
    pruebas::reiniciarConteoRT();
    for (int s = 1; s <= 10; ++s) {
        m.paso(60);
        const double pos = rt.candado.con([&] { return rt.posicionOida(); });
        EXPECT_NEAR(pos, 44100.0 * s, 1e-6);
    }
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_EQ(pruebas::conteoRT().bloqueos, 0);
    EXPECT_NEAR(m->ultimoPaso(), 1.0 / 60, 1e-9);
    EXPECT_EQ(m.l().size(), size_t(MotorPrueba::framesPorPaso));
    EXPECT_GT(*std::max_element(m.l().begin(), m.l().end()), 0.1f);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
