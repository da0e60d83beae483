#include "plataforma/GrabadorVideo.h"

#include "plataforma/ReproductorClip.h"
#include "plataforma/ReservaImagenes.h"
#include "soporte/AudioPrueba.h"
#include "soporte/PeliculaLeida.h"
#include "soporte/Temporal.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <fstream>
#include <future>
#include <random>
#include <thread>
#include <tuple>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

constexpr double inicio = 100;

// A picture of one flat colour that encodes n (as the clip tests draw their frames).
ImagenBGRA imagenNumero(int ancho, int alto, int n) {
    static ReservaImagenes reserva(64);
    ImagenBGRA i = reserva.tomar(ancho, alto);
    const uint8_t bgra[4] = {uint8_t(32 * ((n / 64) % 8) + 16), uint8_t(32 * ((n / 8) % 8) + 16),
                             uint8_t(32 * (n % 8) + 16), 255};
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            std::copy(bgra, bgra + 4, i.fila(y) + 4 * x);
    return i;
}

int numero(const ImagenBGRA& i, int x, int y) {
    const uint8_t* p = i.fila(y) + 4 * x;
    const auto d = [](uint8_t v) { return int(std::lround((v - 16) / 32.0)); };
    return d(p[2]) + 8 * d(p[1]) + 64 * d(p[0]);
}

// Hands the picture over and waits until the writer has encoded it and let it go, so that
// no picture is dropped for a busy encoder.
void entregar(GrabadorVideo& g, ImagenBGRA i, double tiempo) {
    const auto dueno = i.dueno;
    // The holders besides the one handed over (this copy, the pool).
    const long otros = dueno.use_count() - 1;
    g.agregarVideo(std::move(i), tiempo);
    while (dueno.use_count() > otros)
        std::this_thread::yield();
}

std::optional<Fallo> terminar(GrabadorVideo& g) {
    std::promise<std::optional<Fallo>> p;
    g.terminar([&](std::optional<Fallo> f) { p.set_value(std::move(f)); });
    return p.get_future().get();
}

TEST(GrabadorVideo, BitRateSegunElAncho) {
    const std::pair<int, int64_t> casos[] = {
        {1920, 16'000'000}, {1280, 9'000'000}, {1300, 9'000'000}, {1301, 16'000'000}};
    for (const auto& [ancho, bits] : casos)
        EXPECT_EQ(GrabadorVideo::bitRateVideo(ancho), bits) << ancho;
}

TEST(GrabadorVideo, PeliculaH264YAacConSusTiempos) {
    const auto ruta = pruebas::carpetaTemporal("peli") / "Mezcla.mov";
    std::atomic<double> reloj{inicio};
    constexpr int segundos = 3;
    {
        GrabadorVideo g(ruta, 320, 180, [&] { return reloj.load(); });
        EXPECT_EQ(g.url(), ruta);
        // Composed before the start: stamped 0. Then one picture every 1/30 s, one of them
        // handed twice (the second is dropped: not later than the first).
        entregar(g, imagenNumero(320, 180, 0), inicio - 0.5);
        for (int k = 1; k < 30 * segundos; ++k) {
            entregar(g, imagenNumero(320, 180, k), inicio + k / 30.0);
            if (k == 40) entregar(g, imagenNumero(320, 180, 300), inicio + k / 30.0);
        }
        // The mix's sound in blocks of 0.05 s, as the recorder drains it.
        pruebas::MezclaPrueba m(pruebas::MezclaPrueba::Senal::ruido);
        std::vector<float> l(2205), r(2205);
        for (int b = 0; b < 20 * segundos; ++b) {
            m.render(l.data(), r.data(), 2205);
            g.agregarAudio(l.data(), r.data(), 2205);
        }
        EXPECT_FALSE(terminar(g));
        // Ignored once finishing.
        g.agregarVideo(imagenNumero(320, 180, 7), inicio + 5);
        g.agregarAudio(l.data(), r.data(), 2205);
    }
    const pruebas::PeliculaLeida l = pruebas::leerPelicula(ruta);
    EXPECT_NE(l.contenedor.find("mov"), std::string::npos);
    EXPECT_EQ(l.codecVideo, "h264");
    EXPECT_EQ(l.codecAudio, "aac");
    EXPECT_EQ(l.ancho, 320);
    EXPECT_EQ(l.alto, 180);
    EXPECT_EQ(av_cmp_q(l.fps, AVRational{30, 1}), 0) << l.fps.num << "/" << l.fps.den;
    EXPECT_EQ(l.frecuencia, 44100);
    EXPECT_EQ(l.canales, 2);
    EXPECT_NEAR(l.duracion, segundos, 0.05);
    // Every picture once, the first at 0, each at its own time (2.5 s among them).
    ASSERT_EQ(l.tiemposVideo.size(), size_t(30 * segundos));
    EXPECT_EQ(l.tiemposVideo.front(), 0);
    EXPECT_NE(std::find(l.tiemposVideo.begin(), l.tiemposVideo.end(), 2.5), l.tiemposVideo.end());
    // The encoder's settings travel in the stream: the bit rate of this width.
    EXPECT_NE(l.primerPaquete.find("bitrate=9000 "), std::string::npos);
    EXPECT_NE(l.primerPaquete.find("rc=abr"), std::string::npos);

    // The sound lasts as long as the pictures, from 0.
    const auto audio = pruebas::leerMedio(ruta);
    EXPECT_NEAR(double(audio.l.size()) / 44100, segundos, 0.03);

    // The picture shown at 2.5 s is the one composed 2.5 s after the start.
    ReproductorClip p(ruta, 320, 180);
    p.buscar(2.5);
    p.esperarInactivo();
    ASSERT_TRUE(p.listo());
    const auto k = p.cuadroPara(0);
    ASSERT_TRUE(k.imagen);
    EXPECT_EQ(numero(k.imagen, 160, 90), 75);
    EXPECT_DOUBLE_EQ(k.tiempo, 2.5);
}

// Pictures of another size than the movie's (the program's size changed while recording)
// are scaled to it, keeping their colours (BT.709 throughout), also when the size changes
// back.
TEST(GrabadorVideo, ImagenesDeOtroTamanoSeEscalan) {
    const auto ruta = pruebas::carpetaTemporal("peli") / "tamanos.mov";
    const std::tuple<int, int, int> cuadros[] = {
        {320, 180, 100}, {640, 360, 200}, {160, 90, 300}, {320, 180, 400}};
    {
        GrabadorVideo g(ruta, 320, 180, [] { return inicio; });
        for (int k = 0; k < 4; ++k) {
            const auto [ancho, alto, n] = cuadros[k];
            entregar(g, imagenNumero(ancho, alto, n), inicio + k / 30.0);
        }
        EXPECT_FALSE(terminar(g));
    }
    const pruebas::PeliculaLeida l = pruebas::leerPelicula(ruta);
    EXPECT_EQ(l.ancho, 320);
    EXPECT_EQ(l.alto, 180);
    ASSERT_EQ(l.centros.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const int n = std::get<2>(cuadros[k]);
        const std::array<int, 3> bgr = {32 * ((n / 64) % 8) + 16, 32 * ((n / 8) % 8) + 16,
                                        32 * (n % 8) + 16};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(l.centros[k][c], bgr[c], 3) << n << " " << c;
    }
}

TEST(GrabadorVideo, NoSeCreaDondeNoSePuedeNiSobreOtroArchivo) {
    const auto carpeta = pruebas::carpetaTemporal("peli");
    std::ofstream(carpeta / "ocupado.mov") << "la película de otro";
    std::ofstream(carpeta / "archivo") << "x";
    const std::pair<std::filesystem::path, std::string> casos[] = {
        {carpeta / "no-existe" / "a.mov", "No se pudo crear a.mov: "},
        {carpeta / "archivo" / "b.mov", "No se pudo crear b.mov: "},
        {carpeta / "ocupado.mov", "Ya existe el archivo ocupado.mov"},
    };
    for (const auto& [ruta, mensaje] : casos) {
        try {
            GrabadorVideo g(ruta, 320, 180);
            ADD_FAILURE() << ruta;
        } catch (const Fallo& f) {
            EXPECT_EQ(f.mensaje().substr(0, mensaje.size()), mensaje) << f.mensaje();
        }
    }
    std::ifstream f(carpeta / "ocupado.mov");
    std::string contenido;
    std::getline(f, contenido);
    EXPECT_EQ(contenido, "la película de otro");
}

// A disk that fills up during the recording (a file size limit stands in for it): the
// finish reports the failure instead of a finished movie.
TEST(GrabadorVideo, UnDiscoLlenoSeInformaAlTerminar) {
    const auto ruta = pruebas::carpetaTemporal("peli") / "llena.mov";
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    rlimit limite = antes;
    limite.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    std::optional<Fallo> fallo;
    {
        GrabadorVideo g(ruta, 320, 180, [] { return inicio; });
        // Noise does not compress: a few seconds of it pass the limit.
        std::mt19937 azar(7);
        ReservaImagenes reserva(4);
        for (int k = 0; k < 150; ++k) {
            ImagenBGRA i = reserva.tomar(320, 180);
            for (int y = 0; y < 180; ++y)
                for (int x = 0; x < 4 * 320; ++x)
                    i.fila(y)[x] = uint8_t(azar());
            entregar(g, std::move(i), inicio + k / 30.0);
        }
        fallo = terminar(g);
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    ASSERT_TRUE(fallo);
    EXPECT_NE(fallo->mensaje().find("llena.mov"), std::string::npos) << fallo->mensaje();
}

} // namespace
} // namespace tarvela
