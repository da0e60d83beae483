#include "audio/Grabadora.h"
#include "audio/Dispositivos.h"
#include "audio/Fallo.h"
#include "audio/SalidaAudio.h"
#include "plataforma/Mp4Fragmentado.h"
#include "soporte/AudioPrueba.h"
#include "soporte/DiscoLleno.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MezclaPrueba;

TEST(Grabadora, FormatosPorSuValorGuardado) {
    EXPECT_EQ(Grabadora::formatos[0], Grabadora::Formato::aac);
    EXPECT_EQ(Grabadora::formatos[1], Grabadora::Formato::wav);
    EXPECT_EQ(Grabadora::valor(Grabadora::Formato::aac), "AAC (M4A)");
    EXPECT_EQ(Grabadora::formatoDesde("WAV"), Grabadora::Formato::wav);
    EXPECT_EQ(Grabadora::formatoDesde("AAC (M4A)"), Grabadora::Formato::aac);
    EXPECT_EQ(Grabadora::formatoDesde("wav"), std::nullopt);
    EXPECT_EQ(Grabadora::formatoDesde(""), std::nullopt);
}

// The whole path as the program runs it without a sound card: the mix plays on "Sin
// salida", the mixer feeds the recording ring from the start, the recorder starts late,
// drains from its timer and closes on terminar().
struct Grabacion : ::testing::Test {
    // Returns the frames that reached the ring after empezar().
    int64_t grabar(MezclaPrueba& m, const std::filesystem::path& ruta, Grabadora::Formato f) {
        SalidaAudio salida(m, proveedorSistema());
        m.grabando = true;
        salida.iniciar(Dispositivos::idSinSalida);
        EXPECT_TRUE(salida.sinSalida());
        // Audio before the start: must not reach the file.
        EXPECT_TRUE(pruebas::girarHasta([&] { return anillo.disponibles() >= 4410; }));
        Grabadora g(anillo);
        g.empezar(ruta, f);
        inicio = anillo.totalEscrito() - anillo.disponibles();
        // A fifth of a second of the mix, however long it takes to come.
        EXPECT_TRUE(
            pruebas::girarHasta([&] { return anillo.totalEscrito() - inicio > 44100 / 5; }));
        salida.detener();
        const int64_t total = anillo.totalEscrito();
        g.terminar();
        EXPECT_EQ(g.url(), ruta);
        EXPECT_FALSE(g.activa());
        return total - inicio;
    }

    AnilloAudio anillo{441000};
    int64_t inicio = 0;
};

TEST_F(Grabacion, WavPorLaSalidaSilenciosa) {
    MezclaPrueba m(MezclaPrueba::Senal::contador, &anillo);
    const auto ruta = pruebas::carpetaTemporal("grab") / "Mezcla 2024-05-01 20.15.00.wav";
    const int64_t grabados = grabar(m, ruta, Grabadora::Formato::wav);
    EXPECT_GT(grabados, 44100 / 10);
    const auto leido = pruebas::leerMedio(ruta);
    EXPECT_EQ(leido.codec, "pcm_s24le");
    EXPECT_EQ(leido.frecuencia, 44100);
    EXPECT_EQ(leido.canales, 2);
    EXPECT_EQ(leido.bits, 24);
    // Every frame from the start on, in order, nothing before it and nothing lost.
    ASSERT_EQ(int64_t(leido.enteros.size()), grabados);
    for (int64_t i = 0; i < grabados; ++i)
        ASSERT_EQ(leido.enteros[i], (inicio + i) % 65536 - 32768) << i;
}

TEST_F(Grabacion, M4aPorLaSalidaSilenciosa) {
    MezclaPrueba m(MezclaPrueba::Senal::seno, &anillo);
    // Loud audio waiting in the ring before the start must not reach the file.
    std::vector<float> fuerte(20000, 0.95f);
    anillo.escribir(fuerte.data(), fuerte.data(), 20000);
    const auto ruta = pruebas::carpetaTemporal("grab") / "Mezcla 2024-05-01 20.15.00.m4a";
    const int64_t grabados = grabar(m, ruta, Grabadora::Formato::aac);
    // Written in fragments; an ordinary file once the recorder has finished with it.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(formaMp4(fd), FormaMp4::ordinaria);
    ::close(fd);
    const auto leido = pruebas::leerMedio(ruta);
    EXPECT_EQ(leido.codec, "aac");
    EXPECT_EQ(leido.frecuencia, 44100);
    EXPECT_EQ(leido.canales, 2);
    EXPECT_GT(leido.bitRate, 0);
    EXPECT_NEAR(double(leido.l.size()), double(grabados), 1024);
    // The 0.5 sine, and no trace of the 0.95 before the start (the abrupt edges of the
    // recording ring a little in AAC).
    float pico = 0, picoMedio = 0;
    for (size_t i = 0; i < leido.l.size(); ++i) {
        pico = std::max(pico, std::abs(leido.l[i]));
        if (i > 2048 && i + 2048 < leido.l.size())
            picoMedio = std::max(picoMedio, std::abs(leido.l[i]));
    }
    EXPECT_NEAR(picoMedio, 0.5f, 0.03f);
    EXPECT_LT(pico, 0.75f);
}

// Limited to a tenth of a second from its start, the recording holds exactly those frames
// however late its timer drains, and then nothing more of the mix that keeps coming.
TEST_F(Grabacion, UnLimiteGrabaJustoEsosCuadros) {
    MezclaPrueba m(MezclaPrueba::Senal::contador, &anillo);
    const auto ruta = pruebas::carpetaTemporal("grab") / "limitada.wav";
    SalidaAudio salida(m, proveedorSistema());
    m.grabando = true;
    salida.iniciar(Dispositivos::idSinSalida);
    Grabadora g(anillo);
    g.empezar(ruta, Grabadora::Formato::wav);
    g.limitar(4410);
    inicio = anillo.totalEscrito() - anillo.disponibles();
    // The mix runs on well past the limit before the timer gets a turn.
    EXPECT_TRUE(pruebas::girarHasta([&] { return anillo.totalEscrito() - inicio > 3 * 4410; }));
    EXPECT_TRUE(pruebas::girarHasta([&] { return g.cuadros() == 4410; }));
    pruebas::girarEventos(150);
    salida.detener();
    g.terminar();
    EXPECT_EQ(g.cuadros(), 4410);
    const auto leido = pruebas::leerMedio(ruta);
    ASSERT_EQ(leido.enteros.size(), 4410u);
    for (int64_t i = 0; i < 4410; ++i)
        ASSERT_EQ(leido.enteros[i], (inicio + i) % 65536 - 32768) << i;
}

TEST(Grabadora, SoloReceptorNoCreaArchivoYRecibeBloquesPequenos) {
    AnilloAudio anillo(441000);
    Grabadora g(anillo);
    int llamadas = 0;
    int64_t recibidos = 0;
    float ultimo = -1;
    g.receptorExtra = [&](const float* l, const float*, int64_t n) {
        ++llamadas;
        recibidos += n;
        ultimo = l[n - 1];
    };
    std::vector<float> antes(1000, 0.9f);
    anillo.escribir(antes.data(), antes.data(), 1000);
    g.empezarSoloReceptor();
    EXPECT_TRUE(g.activa());
    pruebas::girarEventos(150);
    EXPECT_EQ(llamadas, 0); // an empty ring gives no call
    MezclaPrueba m;
    std::vector<float> l(512), r(512);
    // Each block drained before the next is written: one call for each.
    for (int k = 0; k < 8; ++k) {
        m.render(l.data(), r.data(), 512);
        anillo.escribir(l.data(), r.data(), 512);
        EXPECT_TRUE(pruebas::girarHasta([&] { return anillo.disponibles() == 0; }));
    }
    g.terminar();
    EXPECT_EQ(llamadas, 8);
    EXPECT_EQ(recibidos, 8 * 512);
    EXPECT_EQ(ultimo, l[511]);
    EXPECT_FALSE(g.url().has_value());
}

TEST(Grabadora, NoEmpiezaSobreUnArchivoExistente) {
    AnilloAudio anillo(1000);
    Grabadora g(anillo);
    const auto ruta = pruebas::carpetaTemporal("existe") / "Mezcla.wav";
    std::ofstream(ruta) << "mio";
    EXPECT_THROW(g.empezar(ruta, Grabadora::Formato::wav), Fallo);
    EXPECT_FALSE(g.activa());
    EXPECT_EQ(std::filesystem::file_size(ruta), 3u);
}

// Little-endian 32-bit number at byte i.
uint32_t entero32(const std::vector<char>& b, size_t i) {
    return uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8 |
           uint32_t(uint8_t(b[i + 2])) << 16 | uint32_t(uint8_t(b[i + 3])) << 24;
}

// The disk fills up while recording a WAV: the recorder says so at once (fallida), and
// closing finishes the header over what reached the disk, so that the recording up to the
// failure plays and the message says it was kept.
TEST(Grabadora, ConElDiscoLlenoElWavQuedaTerminadoHastaElFallo) {
    AnilloAudio anillo(441000);
    Grabadora g(anillo);
    const auto ruta = pruebas::carpetaTemporal("lleno") / "Mezcla.wav";
    std::vector<float> l(4410), r(4410);
    std::string mensaje;
    {
        pruebas::DiscoLleno lleno(64 * 1024);
        g.empezar(ruta, Grabadora::Formato::wav);
        for (int bloque = 0; bloque < 10; ++bloque) {
            for (int i = 0; i < 4410; ++i) {
                l[size_t(i)] = float(bloque * 4410 + i) / 8388608.0f;
                r[size_t(i)] = -l[size_t(i)];
            }
            anillo.escribir(l.data(), r.data(), 4410);
            EXPECT_TRUE(pruebas::girarHasta([&] { return anillo.disponibles() == 0; }));
        }
        EXPECT_TRUE(pruebas::girarHasta([&] { return g.fallida(); }));
        try {
            g.terminar();
            ADD_FAILURE() << "sin fallo";
        } catch (const Fallo& e) {
            mensaje = e.mensaje();
        }
    }
    EXPECT_NE(mensaje.find("Error al escribir Mezcla.wav"), std::string::npos) << mensaje;
    EXPECT_NE(mensaje.find("lo grabado hasta entonces se guardó"), std::string::npos) << mensaje;
    EXPECT_FALSE(g.fallida()) << "closed";

    std::ifstream f(ruta, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GT(b.size(), 44u);
    EXPECT_LE(b.size(), 64u * 1024);
    EXPECT_EQ(std::string(b.data(), 4), "RIFF");
    EXPECT_EQ(entero32(b, 4), b.size() - 8);
    // The chunks up to the samples, then the samples' size: all of them, whole frames.
    size_t i = 12;
    while (i + 8 <= b.size() && std::string(b.data() + i, 4) != "data")
        i += 8 + entero32(b, i + 4);
    ASSERT_LE(i + 8, b.size());
    const uint32_t datos = entero32(b, i + 4);
    EXPECT_EQ(datos, b.size() - i - 8);
    EXPECT_EQ(datos % 6, 0u);
    const auto leido = pruebas::leerMedio(ruta);
    ASSERT_EQ(leido.enteros.size(), datos / 6);
    for (size_t k = 0; k < leido.enteros.size(); ++k)
        ASSERT_EQ(leido.enteros[k], int32_t(k)) << k;
}

// A writer that fails on its second block and on closing.
struct EscritorRoto final : EscritorAudio {
    int* bloques;
    explicit EscritorRoto(int* b) : bloques(b) {}
    void escribir(const float*, const float*, int) override {
        if (++*bloques == 2) throw Fallo("No queda espacio en el disco");
    }
    void cerrar() override { throw Fallo("Error al cerrar"); }
};

// The first failure of a recording reaches terminar(); later blocks are still written.
TEST(Grabadora, UnFalloDeEscrituraSeInformaAlTerminar) {
    AnilloAudio anillo(441000);
    int bloques = 0;
    Grabadora g(anillo, [&](const std::filesystem::path&, Grabadora::Formato) {
        return std::make_unique<EscritorRoto>(&bloques);
    });
    g.empezar("/no/importa.wav", Grabadora::Formato::wav);
    std::vector<float> x(512, 0.1f);
    // Each block drained before the next is written: three writes.
    for (int k = 0; k < 3; ++k) {
        anillo.escribir(x.data(), x.data(), 512);
        EXPECT_TRUE(pruebas::girarHasta([&] { return anillo.disponibles() == 0; }));
    }
    try {
        g.terminar();
        FAIL();
    } catch (const Fallo& e) {
        EXPECT_EQ(e.mensaje(), "No queda espacio en el disco");
    }
    EXPECT_EQ(bloques, 3);
    // The next recording starts clean.
    bloques = 10;
    g.empezar("/no/importa.wav", Grabadora::Formato::wav);
    try {
        g.terminar();
        FAIL();
    } catch (const Fallo& e) {
        EXPECT_EQ(e.mensaje(), "Error al cerrar");
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
