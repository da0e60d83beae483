/*
 * Sends known signals through the three writers, reads the files back with an independent reader
 * and compares format and samples, exactly for WAV and within tolerances for AAC. The round trip
 * is shared by a template helper: write, cerrar, terminarIndice, destroy the writer, read. The
 * last tests cover paths where a writer must refuse to start, and check that the disk is left as
 * it was.
 */
#include "audio/Fallo.h"
#include "plataforma/EscritorM4a.h"
#include "plataforma/EscritorWav.h"
#include "plataforma/EscritorWavFlotante.h"
#include "soporte/AudioPrueba.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MezclaPrueba;

// Writes `total` frames of the test mix in blocks of 4410 frames into a new file of
// writer E, reads it back and checks the stream's format.
template <typename E>
pruebas::MedioLeido escribirYLeer(const char* nombre, MezclaPrueba::Senal senal, int total,
                                  const char* contenedor, const char* codec) {
    const auto ruta = pruebas::carpetaTemporal("escritor") / nombre;
    MezclaPrueba m(senal);
    {
        // The writer gets its own block so that it is finished and destroyed before the file is
        // opened for reading.
        E e(ruta);
        pruebas::escribirMezcla(m, e, total);
        e.cerrar();
        e.terminarIndice();
    }
    auto leido = pruebas::leerMedio(ruta);
    EXPECT_EQ(leido.contenedor, contenedor);
    EXPECT_EQ(leido.codec, codec);
    EXPECT_EQ(leido.frecuencia, 44100);
    EXPECT_EQ(leido.canales, 2);
    return leido;
}

TEST(Escritores, WavDe24BitsEstereoGuardaCadaMuestraExacta) {
    const auto leido = escribirYLeer<EscritorWav>("a.wav", MezclaPrueba::Senal::contador, 10000,
                                                  "wav", "pcm_s24le");
    EXPECT_EQ(leido.bits, 24);
    ASSERT_EQ(leido.enteros.size(), 10000u);
    for (int t = 0; t < 10000; ++t) {
        // The counter gives each frame its own value, from -32768 at t = 0 to -22769 at t = 9999,
        // so a lost, repeated or shifted frame shows at once.
        ASSERT_EQ(leido.enteros[t], t - 32768) << t;
        // The right channel is the left negated, which exposes swapped or duplicated channels.
        ASSERT_EQ(leido.r[t], -leido.l[t]) << t;
    }
}

TEST(Escritores, WavFlotanteEstereoGuardaCadaMuestraExacta) {
    const auto leido = escribirYLeer<EscritorWavFlotante>("f.wav", MezclaPrueba::Senal::ruido,
                                                          10000, "wav", "pcm_f32le");
    EXPECT_EQ(leido.bits, 32);
    // A second mix of the same signal supplies the expected samples, so the noise has to repeat
    // exactly and not depend on the block size it is rendered in.
    MezclaPrueba m(MezclaPrueba::Senal::ruido);
    std::vector<float> l(10000), r(10000);
    m.render(l.data(), r.data(), 10000);
    EXPECT_EQ(leido.l, l);
    EXPECT_EQ(leido.r, r);
}

// Noise, so that the encoder spends its whole bit rate.
TEST(Escritores, M4aAacA256kbits) {
    const auto leido = escribirYLeer<EscritorM4a>("a.m4a", MezclaPrueba::Senal::ruido, 44100,
                                                  "mov,mp4,m4a,3gp,3g2,mj2", "aac");
    // Accepts 230400 to 281600 bits per second.
    EXPECT_NEAR(double(leido.bitRate), 256000.0, 256000.0 * 0.1);
    // An AAC packet normally holds 1024 frames, so the length may be off by up to one packet.
    EXPECT_NEAR(double(leido.l.size()), 44100.0, 1024);
    // The signal survives: uniform noise of amplitude 0.5 has an RMS of 0.2887.
    double suma = 0;
    // Only the middle 22050 frames count, away from the encoder's edges.
    for (int i = 11025; i < 33075; ++i)
        suma += double(leido.l[i]) * leido.l[i];
    EXPECT_NEAR(std::sqrt(suma / 22050), 0.2887, 0.02);
}

TEST(Escritores, NuncaSobrescribenUnArchivoExistente) {
    const auto carpeta = pruebas::carpetaTemporal("existe");
    for (const char* nombre : {"a.wav", "a.m4a"}) {
        const auto ruta = carpeta / nombre;
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a writer tries the path.
        std::ofstream(ruta) << "de otro";
        try {
            if (ruta.extension() == ".wav")
                EscritorWav e(ruta);
            else
                EscritorM4a e(ruta);
            FAIL() << nombre;
        } catch (const Fallo& e) {
            EXPECT_EQ(e.mensaje(), std::string("Ya existe el archivo ") + nombre);
        }
        // The refusal must come before any truncation: the old text has to be there still.
        std::ifstream f(ruta);
        std::string contenido;
        std::getline(f, contenido);
        EXPECT_EQ(contenido, "de otro");
    }
}

TEST(Escritores, UnaCarpetaQueNoExisteEsUnFalloYNoDejaNada) {
    const auto ruta = pruebas::carpetaTemporal("nada") / "no" / "a.wav";
    try {
        EscritorWav e(ruta);
        FAIL();
    } catch (const Fallo& e) {
        // rfind from position 0 tests for a prefix; the rest of the message, the cause, is left
        // open.
        EXPECT_EQ(e.mensaje().rfind("No se pudo crear a.wav: ", 0), 0u) << e.mensaje();
    }
    EXPECT_FALSE(std::filesystem::exists(ruta));
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
