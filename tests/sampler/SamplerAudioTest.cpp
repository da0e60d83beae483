/*
 * Drives the sampler inside a test engine and compares what comes out with the samples that went
 * in, frame by frame where the values can be predicted. A press changes the mixer's state at once,
 * but sound, pad positions and takes advance when the test renders, so the tests alternate sampler
 * calls with steps or explicit renders. Sample data is interleaved stereo, hence the factors of
 * two between frames and vector sizes. The later tests follow takes from the microphone or a deck
 * into a WAV file and back into a pad, including takes that must leave nothing behind.
 */
#include "sampler/Sampler.h"

#include "audio/Fallo.h"
#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "decks/Deck.h"
#include "decks/Preferencias.h"
#include "plataforma/EscritorWavFlotante.h"
#include "sampler/lecturaSample.h"
#include "soporte/AudioPrueba.h"
#include "soporte/ContadorRT.h"
#include "soporte/FuentePrueba.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "soporteSampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using namespace Qt::StringLiterals;
using pruebas::MotorPrueba;

// An engine without the limiter, so that the master is the pads' sum times the master
// volume (0.9), with its kits installed.
MotorPrueba::Opciones sinLimitador() {
    Preferencias p;
    p.limitador = false;
    MotorPrueba::Opciones o;
    // The preference goes in through the settings handed to the engine at construction, so it is
    // in force from the first render.
    o.ajustes.insert(QString::fromLatin1(Preferencias::clave), p.json());
    return o;
}

// m is declared before s because members are initialised in that order and s is a reference
// obtained from m.
struct Fijo {
    MotorPrueba m{sinLimitador()};
    Sampler& s = m->sampler();

    Fijo() {
        // The pending jobs run first: they install the kits that the preset lookup and kick() rely
        // on.
        m.ejecutarTrabajos();
        s.ponerActual(s.presets()[1].id); // "Batería"
        // From here on salidaL and salidaR keep the output of successive steps, so their index 0
        // is the first frame rendered after the setup.
        m.acumular = true;
    }
    const std::vector<float>& kick() const { return s.incluidos()[1][0].muestras; }
};

TEST(SamplerAudio, UnPadSuenaEnElRenderHastaSuFinal) {
    Fijo f;
    const size_t frames = f.kick().size() / 2; // 26,460: 36 steps
    f.s.tocar(0, true);
    // Reset after the press, so that the count covers the rendering and not what tocar() did.
    pruebas::reiniciarConteoRT();
    f.m.paso(1);
    EXPECT_TRUE(f.s.sonando()[0]);
    EXPECT_FALSE(f.s.sonando()[1]);
    // With the step above this makes 41 steps, beyond the 36 the sound lasts, which leaves silence
    // to check after its end.
    f.m.paso(40);
    EXPECT_EQ(pruebas::conteoRT().asignaciones, 0);
    EXPECT_FALSE(f.s.sonando()[0]);
    ASSERT_GT(f.m.salidaL.size(), frames + 100);
    for (size_t k = 0; k < frames + 100; ++k) {
        // Frame k sits at 2k (left) and 2k + 1 (right). Past the last frame the expected value is
        // exactly zero, so a loop or a leftover tail would fail.
        const float l = k < frames ? f.kick()[2 * k] * 0.8f * 0.9f : 0.0f;
        const float r = k < frames ? f.kick()[2 * k + 1] * 0.8f * 0.9f : 0.0f;
        ASSERT_NEAR(f.m.salidaL[k], l, 1e-6) << k;
        ASSERT_NEAR(f.m.salidaR[k], r, 1e-6) << k;
    }
}

TEST(SamplerAudio, PulsarDeNuevoReiniciaYSoltarSoloParaEnModoMantener) {
    Fijo f;
    const size_t frames = f.kick().size() / 2;
    f.s.tocar(0, true);
    f.m.paso(2);
    f.s.tocar(0, true);
    // Checked before any step: the second press itself rewinds the pad, which two steps had moved
    // on.
    EXPECT_EQ(pruebas::posicionDelPad(f.m.motor(), 0), 0);
    f.s.tocar(0, false);
    f.m.paso(1);
    EXPECT_EQ(pruebas::posicionDelPad(f.m.motor(), 0), MotorPrueba::framesPorPaso);
    // 0.72 is the 0.8 * 0.9 of the previous test. Getting the kick's very first value at full gain
    // shows that the restart neither skips frames nor fades in.
    EXPECT_NEAR(f.m.l()[0], f.kick()[0] * 0.72f, 1e-6);

    f.s.cambiar(1, [](PadSampler& p) { p.mantener = true; });
    f.s.tocar(1, true);
    f.m.paso(2);
    f.s.tocar(1, false);
    // -1 is the position of a pad that is not playing. In hold mode the release sets it at once,
    // while sonando() is checked after a further step.
    EXPECT_EQ(pruebas::posicionDelPad(f.m.motor(), 1), -1);
    f.m.paso(1);
    EXPECT_FALSE(f.s.sonando()[1]);
    EXPECT_TRUE(f.s.sonando()[0]);

    // An empty pad does nothing.
    f.s.cambiar(2, [](PadSampler& p) { p = PadSampler(); });
    f.s.tocar(2, true);
    f.m.paso(1);
    EXPECT_FALSE(f.s.sonando()[2]);
    // Pad 0 has run five steps since its restart, well short of 36. The cast also catches a
    // stopped pad, since -1 becomes a huge size_t.
    EXPECT_LT(size_t(pruebas::posicionDelPad(f.m.motor(), 0)), frames);

    f.s.parar();
    f.m.paso(1);
    EXPECT_EQ(f.s.sonando(), (std::array<bool, 12>{}));
    for (float x : f.m.l())
        EXPECT_EQ(x, 0.0f);
}

TEST(SamplerAudio, VolumenCeroCallaAlInstanteSinPararLosPads) {
    Fijo f;
    f.s.tocar(0, true);
    f.m.paso(1);
    f.s.ponerVolumen(0);
    MezcladorRT& mx = f.m->mezclador();
    // The mixer's value is read under its lock and before any step, so the new volume has to be
    // there when ponerVolumen() returns.
    EXPECT_EQ(mx.candado.con([&] { return mx.samplerVolumen; }), 0.0f);
    f.m.paso(1);
    for (float x : f.m.l())
        EXPECT_EQ(x, 0.0f);
    // Muting is a gain of zero, not a stop: the pad goes on playing unheard.
    EXPECT_TRUE(f.s.sonando()[0]);
    f.s.ponerVolumen(0.5);
    EXPECT_EQ(mx.candado.con([&] { return mx.samplerVolumen; }), 0.5f);
}

TEST(SamplerAudio, ReferenciasAKitsIncluidos) {
    Fijo f;
    const auto& kits = f.s.incluidos();
    struct Caso {
        const char* incluido;
        const SonidoSintetico* sonido;
    } casos[] = {
        {"1:0", &kits[1][0]}, {"1::0", &kits[1][0]}, {"0:11", &kits[0][11]}, {"+1:2", &kits[1][2]},
        {"1:12", nullptr},    {"9:0", nullptr},      {"1", nullptr},         {"1:0:0", nullptr},
        {"x:y", nullptr},     {"-1:0", nullptr},     {"", nullptr},          {" 1:0", nullptr},
    };
    // A reference is kit:pad, both counted from 0. Empty parts are skipped ("1::0") and a plus
    // sign is accepted, but a leading space, a third part or an index out of range gives no sound.
    // The invalid cases follow valid ones, so they also show that the pad's earlier samples are
    // dropped.
    for (const Caso& c : casos) {
        f.s.cambiar(4, [&](PadSampler& p) {
            p.incluido = QString::fromLatin1(c.incluido);
            // This file does not exist, so the sound in the valid cases can come from the included
            // kit alone, which takes precedence over the file.
            p.archivo = u"no-existe.wav"_s;
        });
        const auto muestras = pruebas::muestrasDelPad(f.m.motor(), 4);
        if (c.sonido)
            EXPECT_EQ(muestras, c.sonido->muestras) << c.incluido;
        else
            EXPECT_TRUE(muestras.empty()) << c.incluido;
    }
    // A file name that would reach outside the samples folder gives no sound.
    for (const QString& nombre : {u"../fuera.wav"_s, u".."_s, u""_s}) {
        f.s.cambiar(4, [&](PadSampler& p) {
            // Without an included reference the pad depends on its file name.
            p.incluido.reset();
            p.archivo = nombre;
        });
        EXPECT_TRUE(pruebas::muestrasDelPad(f.m.motor(), 4).empty()) << nombre.toStdString();
    }
}

TEST(SamplerAudio, UnArchivoLargoSeCortaATreintaSegundos) {
    const auto archivo = pruebas::archivoPrueba("largo", 44100 * 45, [](int64_t k) {
        return std::pair<int16_t, int16_t>(int16_t(k % 30000), int16_t(-(k % 20000)));
    });
    const auto muestras = Sampler::leerArchivo(archivo);
    // 30 s * 44,100 = 1,323,000 frames, two values each.
    ASSERT_EQ(muestras.size(), 2u * 1323000);
    // The first frame, the last before the left ramp wraps, and the last one kept: 1,322,999 gives
    // 2,999 on the left and -2,999 on the right. Dividing by 32,768 is exact in a float, so
    // equality can be asked for.
    for (int64_t k : {int64_t(0), int64_t(29999), int64_t(1322999)}) {
        EXPECT_EQ(muestras[size_t(2 * k)], float(k % 30000) / 32768.0f);
        EXPECT_EQ(muestras[size_t(2 * k + 1)], float(-(k % 20000)) / 32768.0f);
    }
    // A missing file yields an empty vector here, not an exception.
    EXPECT_TRUE(Sampler::leerArchivo("/no/existe.wav").empty());
}

// A 16-bit stereo WAV of that many frames of silence, written sparse: long files cost
// neither time nor disk.
std::filesystem::path wavSilencio(const std::filesystem::path& ruta, int64_t frames) {
    const auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
    const auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
    const auto datos = uint32_t(frames * 4);
    {
        std::ofstream o(ruta, std::ios::binary);
        o << "RIFF";
        // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
        u32(o, 36 + datos);
        o << "WAVEfmt ";
        u32(o, 16);
        // The 16 bytes of the format chunk, in their fixed order: PCM, two channels, frames per
        // second, bytes per second, bytes per frame, bits per sample.
        u16(o, 1);
        u16(o, 2);
        u32(o, 44100);
        u32(o, 44100 * 4);
        u16(o, 4);
        u16(o, 16);
        o << "data";
        u32(o, datos);
    }
    // The stream's scope has ended, so the header is already on disk. Growing the file then fills
    // it with zero bytes, which are silence in 16-bit PCM.
    std::filesystem::resize_file(ruta, 44 + uint64_t(datos));
    return ruta;
}

TEST(SamplerAudio, UnArchivoOfrecidoSeLeeHastaTreintaSegundosYSiDuraDiezMinutosOMenos) {
    const auto carpeta = pruebas::carpetaTemporal("ofrecidos");
    // Read straight from the file, it gives what the cache gives later.
    const auto rampa = carpeta / "rampa.wav";
    {
        std::vector<float> l(5000), r(5000);
        for (size_t i = 0; i < l.size(); ++i)
            r[i] = -0.3f * (l[i] = float(i) / 5000);
        EscritorWavFlotante e(rampa);
        // The file must be closed before it is read back below.
        e.escribir(l.data(), r.data(), 5000);
        e.cerrar();
    }
    EXPECT_EQ(leerSampleNuevo(rampa, Sampler::maxFramesArchivo), Sampler::leerArchivo(rampa));
    // The limit counts frames: 1,000 of them are 2,000 values.
    EXPECT_EQ(leerSampleNuevo(rampa, 1000).size(), 2000u);

    // Just under ten minutes: its first 30 s.
    const auto casi = wavSilencio(carpeta / "casi.wav", (10 * 60 - 1) * 44100);
    EXPECT_EQ(leerSampleNuevo(casi, Sampler::maxFramesArchivo).size(), 2u * 1323000);
    // Longer: refused before anything is decoded.
    const auto largo = wavSilencio(carpeta / "largo.wav", (10 * 60 + 1) * 44100);
    try {
        leerSampleNuevo(largo, Sampler::maxFramesArchivo);
        ADD_FAILURE() << "se leyó";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.mensaje(), "dura más de 10 minutos, lo más largo que admite un pad");
    }
}

// A ramp on the left and half its negative on the right, fed to the microphone input.
struct Microfono {
    std::vector<float> l, r;

    Microfono(MezcladorRT& mx, int frames) : l(size_t(frames)), r(size_t(frames)) {
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] = float(i % 1000) / 1000 - 0.5f;
            r[i] = -0.5f * l[i];
        }
        // The input is switched on under the mixer's lock, and then the whole ramp goes into the
        // ring at once. The tests render as many frames as they put in, so a take holds exactly
        // this signal.
        mx.candado.con([&] { mx.micActivo = true; });
        mx.anilloMic.escribir(l.data(), r.data(), frames);
    }
};

TEST(SamplerAudio, TomaDelMicrofonoEscritaLeidaYAsignada) {
    Fijo f;
    const auto samples = pruebas::samplesVacia();
    MezcladorRT& mx = f.m->mezclador();
    // Set beforehand to values the check below can recognise, to show that a take replaces the
    // pad's sound and not its settings.
    f.s.cambiar(3, [](PadSampler& p) {
        p.color = 5;
        p.volumen = 0.7;
    });
    f.s.ponerPadDestinoGrabacion(3);
    f.s.grabar(4, true);
    EXPECT_EQ(f.s.grabandoDesde(), 4);
    const Microfono mic(mx, 5000);
    f.m.renderizar(5000);
    f.s.grabar(4, false);
    EXPECT_FALSE(f.s.grabandoDesde());

    // Written exactly, as 32-bit floats, named after the source and the second.
    const std::string nombre = "Micrófono 2025-03-03 21.05.09.wav";
    const auto leido = pruebas::leerMedio(samples / nombre);
    EXPECT_EQ(leido.codec, "pcm_f32le");
    EXPECT_EQ(leido.frecuencia, 44100);
    EXPECT_EQ(leido.canales, 2);
    EXPECT_EQ(leido.l, mic.l);
    EXPECT_EQ(leido.r, mic.r);

    // Read back into the destination pad, which keeps its colour, volume and hold mode.
    EXPECT_EQ(f.s.pads()[3], (PadSampler{u"Micrófono"_s, QString::fromStdString(nombre),
                                         std::nullopt, 5, 0.7, false}));
    // After a take the destination moves on to the next pad.
    EXPECT_EQ(f.s.padDestinoGrabacion(), 4);
    const auto pad = pruebas::muestrasDelPad(f.m.motor(), 3);
    ASSERT_EQ(pad.size(), 10000u);
    for (size_t i = 0; i < 5000; ++i) {
        // The file had to match exactly, whereas the pad's copy may differ by one 16-bit step.
        ASSERT_NEAR(pad[2 * i], mic.l[i], 1.0 / 32768) << i;
        ASSERT_NEAR(pad[2 * i + 1], mic.r[i], 1.0 / 32768) << i;
    }

    // A second take within the same second gets a name of its own.
    f.s.grabar(4, true);
    const Microfono otro(mx, 2000);
    f.m.renderizar(2000);
    f.s.grabar(4, false);
    EXPECT_EQ(f.s.pads()[4].archivo, u"Micrófono 2025-03-03 21.05.09 2.wav"_s);
    EXPECT_EQ(pruebas::leerMedio(samples / nombre).l, mic.l);
    EXPECT_EQ(pruebas::leerMedio(samples / "Micrófono 2025-03-03 21.05.09 2.wav").l.size(), 2000u);
    EXPECT_EQ(f.s.padDestinoGrabacion(), 5);
}

TEST(SamplerAudio, TomaDeUnPlatoGuardaDoceSegundosEnElPresetPropio) {
    Fijo f;
    const auto samples = pruebas::samplesVacia();
    f.s.guardarComoNuevo(u"Tomas"_s);
    DeckRT& rt = f.m->deck(1).rt();
    // 25 s of sine outlast the 20 s rendered, so the deck does not run out during the take.
    const auto fuente = pruebas::fuenteSeno("plato2", 44100 * 25, 440);
    rt.candado.con([&] {
        rt.cargar(fuente);
        rt.reproducir();
    });
    // The output is not examined here, so 20 s of it need not pile up.
    f.m.acumular = false;
    f.s.ponerPadDestinoGrabacion(11);
    f.s.grabar(1, true);
    for (int hecho = 0; hecho < 20 * 44100; hecho += 8192)
        f.m.renderizar(8192);
    f.s.grabar(1, false);

    const QString nombre = u"Plato 2 2025-03-03 21.05.09.wav"_s;
    const auto leido = pruebas::leerMedio(samples / nombre.toStdString());
    // 12 s * 44,100 = 529,200 frames, although some 20 s went by between press and release.
    EXPECT_EQ(leido.l.size(), 529200u);
    EXPECT_GT(*std::max_element(leido.l.begin(), leido.l.end()), 0.1f);
    EXPECT_EQ(f.s.pads()[11].nombre, u"Plato 2"_s);
    EXPECT_EQ(f.s.pads()[11].archivo, nombre);
    EXPECT_FALSE(f.s.pads()[11].incluido);
    // Pad 11 is the last of the twelve, so the destination wraps round to 0.
    EXPECT_EQ(f.s.padDestinoGrabacion(), 0);
    EXPECT_EQ(pruebas::presetsEnArchivo(f.m)[0].pads[11].archivo, nombre);
    EXPECT_EQ(pruebas::muestrasDelPad(f.m.motor(), 11).size(), 2u * 529200);
}

TEST(SamplerAudio, TomasQueNoSeGuardan) {
    Fijo f;
    const auto samples = pruebas::samplesVacia();
    MezcladorRT& mx = f.m->mezclador();
    const Sampler::Pads antes = f.s.pads();
    const auto sinArchivos = [&] {
        // The directory test comes first because building the iterator throws when the path is not
        // a folder. An iterator equal to the end one means an empty folder.
        return std::filesystem::is_directory(samples) &&
               std::filesystem::directory_iterator(samples) ==
                   std::filesystem::directory_iterator();
    };

    // A release without a press, and a take of 1,000 frames: nothing at all.
    f.s.grabar(4, false);
    f.s.grabar(4, true);
    const Microfono corto(mx, 1000);
    f.m.renderizar(1000);
    f.s.grabar(4, false);
    EXPECT_TRUE(sinArchivos());
    EXPECT_EQ(f.s.pads(), antes);
    EXPECT_EQ(f.s.padDestinoGrabacion(), 0);
    // Too short a take is dropped without a message. The limit lies somewhere between these 1,000
    // frames and the 2,000 kept in the microphone test.
    EXPECT_FALSE(f.m->aviso());

    // A take that cannot be written: a message, and no pad changes.
    std::filesystem::remove_all(samples);
    // A plain file in the folder's place makes creating the WAV fail even for root, whom
    // permissions would not stop.
    std::ofstream(samples) << "no es una carpeta";
    f.s.grabar(4, true);
    const Microfono mic(mx, 3000);
    f.m.renderizar(3000);
    f.s.grabar(4, false);
    ASSERT_TRUE(f.m->aviso());
    // rfind() from position 0 tests for a prefix. The system's own reason follows it and is not
    // compared.
    EXPECT_EQ(f.m->aviso()->toStdString().rfind(
                  "No se pudo guardar el sample: No se pudo crear Micrófono 2025-03-03 "
                  "21.05.09.wav: ",
                  0),
              0u)
        << f.m->aviso()->toStdString();
    EXPECT_EQ(f.s.pads(), antes);
    EXPECT_EQ(f.s.padDestinoGrabacion(), 0);
    // The plain file is cleared away so that it does not block the next use of the folder.
    std::filesystem::remove(samples);
    Rutas::samples();
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
