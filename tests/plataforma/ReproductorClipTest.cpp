#include "plataforma/ReproductorClip.h"

#include "soporte/Medios.h"
#include "soporte/Temporal.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

// Clips whose every frame carries its number in its colour: frame n is one flat colour
// with red, green and blue 32·d + 16 for the three base-8 digits d of n (n < 512), which
// survives lossy coding and scaling.
constexpr int fps = 25;

std::filesystem::path clip(const std::string& nombre, double segundos,
                           const std::vector<std::string>& codec, const char* tamano) {
    const std::string filtro =
        std::string("color=c=black:s=") + tamano + ":r=25:d=" + std::to_string(segundos) +
        ",format=gbrp,geq=r='32*mod(N\\,8)+16':g='32*mod(floor(N/8)\\,8)+16':"
        "b='32*mod(floor(N/64)\\,8)+16'";
    return pruebas::generarMedio(nombre, {{"-f", "lavfi", "-i", filtro}, codec});
}

// H.264 with a keyframe every second and reordered (B) frames; 4:3.
const std::filesystem::path& clipH264() {
    static const auto p = clip("h264.mp4", 10,
                               {"-c:v", "libx264", "-g", "25", "-keyint_min", "25", "-sc_threshold",
                                "0", "-bf", "2", "-pix_fmt", "yuv420p"},
                               "160x120");
    return p;
}

// Every frame a keyframe.
const std::filesystem::path& clipMjpeg() {
    static const auto p = clip("mjpeg.mov", 4, {"-c:v", "mjpeg", "-q:v", "2"}, "160x120");
    return p;
}

int digito(uint8_t v) {
    return int(std::lround((v - 16) / 32.0));
}

// The frame number drawn at pixel (x, y); -1 for no picture.
int numero(const ImagenBGRA& i, int x, int y) {
    if (!i) return -1;
    const uint8_t* p = i.fila(y) + 4 * x;
    return digito(p[2]) + 8 * digito(p[1]) + 64 * digito(p[0]);
}

// A host clock moved by the test; the decoder thread reads it too.
struct RelojPrueba {
    std::atomic<double> t{100};
    ReproductorClip::Ahora funcion() {
        return [this] { return t.load(); };
    }
};

// The picture now, once the decoder has caught up with the clock.
ReproductorClip::Cuadro cuadroAhora(ReproductorClip& r, RelojPrueba& reloj) {
    r.cuadroPara(reloj.t);
    r.esperarInactivo();
    return r.cuadroPara(reloj.t);
}

TEST(ReproductorClip, CadaBusquedaMuestraElCuadroExacto) {
    RelojPrueba reloj;
    ReproductorClip r(clipH264(), 320, 240, {}, reloj.funcion());
    r.esperarInactivo();
    ASSERT_TRUE(r.listo());
    EXPECT_FALSE(r.puedeReversa());
    EXPECT_DOUBLE_EQ(r.duracion(), 10.0);
    EXPECT_EQ(numero(cuadroAhora(r, reloj).imagen, 160, 120), 0);

    struct Caso {
        double t;
        int cuadro;
    };
    // Keyframes, frames between them, back and forth, a small step forward (decoded on
    // from where the decoder is), exact frame starts, the last frame and past the end.
    const Caso casos[] = {{5.0, 125},   {5.5, 137},  {0.02, 0},  {9.98, 249}, {3.3, 82},
                          {3.36, 84},   {3.9, 97},   {1.0, 25},  {0.96, 24},  {7.04, 176},
                          {6.999, 174}, {12.0, 249}, {4.52, 113}};
    for (const Caso& c : casos) {
        r.buscar(c.t);
        EXPECT_DOUBLE_EQ(r.tiempo(), std::min(c.t, 10.0)) << c.t;
        const auto k = cuadroAhora(r, reloj);
        ASSERT_TRUE(k.imagen) << c.t;
        EXPECT_EQ(numero(k.imagen, 160, 120), c.cuadro) << c.t;
        EXPECT_NEAR(k.tiempo, c.cuadro / double(fps), 1e-9) << c.t;
    }

    // Seeks asked one after another without waiting: the last one wins.
    r.buscar(2.0);
    r.buscar(8.3);
    r.buscar(6.1);
    EXPECT_EQ(numero(cuadroAhora(r, reloj).imagen, 160, 120), 152);
}

// A moving, detailed picture (where a wrong reference shows in every pixel) coded with
// three reordered frames and frames that no other frame refers to: the frames a seek's
// run-up may leave undecoded.
const std::filesystem::path& clipDetalle() {
    static const auto p = pruebas::generarMedio(
        "detalle.mp4", {{"-f", "lavfi", "-i", "testsrc2=s=160x120:r=25:d=4"},
                        {"-c:v", "libx264", "-g", "25", "-keyint_min", "25", "-sc_threshold", "0",
                         "-bf", "3", "-pix_fmt", "yuv420p"}});
    return p;
}

// Frames of the clip's video that nothing refers to (nal_ref_idc 0 in their first picture
// NAL unit; the MP4 stores NAL units behind 4-byte lengths).
int cuadrosSinReferencia(const std::filesystem::path& ruta) {
    AVFormatContext* f = nullptr;
    if (avformat_open_input(&f, ruta.c_str(), nullptr, nullptr) != 0) return -1;
    AVPacket* p = av_packet_alloc();
    int n = 0;
    while (av_read_frame(f, p) >= 0) {
        for (int i = 0; i + 4 < p->size;) {
            const int largo = (p->data[i] << 24) | (p->data[i + 1] << 16) | (p->data[i + 2] << 8) |
                              p->data[i + 3];
            const uint8_t cabecera = p->data[i + 4];
            const int tipo = cabecera & 0x1f;
            if (tipo == 1 || tipo == 5) {
                n += (cabecera >> 5) == 0;
                break;
            }
            i += 4 + largo;
        }
        av_packet_unref(p);
    }
    av_packet_free(&p);
    avformat_close_input(&f);
    return n;
}

// The pixels of a picture, row after row.
std::vector<uint8_t> pixeles(const ImagenBGRA& i) {
    std::vector<uint8_t> v;
    for (int y = 0; y < i.alto; ++y)
        v.insert(v.end(), i.fila(y), i.fila(y) + 4 * i.ancho);
    return v;
}

// A seek decodes from the keyframe only what its target needs and converts only the target;
// the picture must be the very one that decoding every frame in order gives.
TEST(ReproductorClip, BuscarDaElMismoCuadroQueDecodificarloTodo) {
    ASSERT_GT(cuadrosSinReferencia(clipDetalle()), 20);
    constexpr int cuadros = 4 * fps;
    RelojPrueba reloj;
    std::vector<std::vector<uint8_t>> seguidos;
    {
        ReproductorClip r(clipDetalle(), 160, 120, {}, reloj.funcion());
        r.esperarInactivo();
        r.ponerVelocidad(1.0);
        const double t0 = reloj.t;
        for (int n = 0; n < cuadros; ++n) {
            reloj.t = t0 + (n + 0.5) / fps;
            const auto k = cuadroAhora(r, reloj);
            ASSERT_NEAR(k.tiempo, double(n) / fps, 1e-9) << n;
            seguidos.push_back(pixeles(k.imagen));
        }
    }
    // Every frame by a seek, in an order that mixes jumps back, jumps to other seconds and
    // short steps forward (decoded on from where the decoder is).
    ReproductorClip r(clipDetalle(), 160, 120, {}, reloj.funcion());
    for (int i = 0; i < cuadros; ++i) {
        const int n = (i * 37 + 11) % cuadros;
        r.buscar((n + 0.5) / fps);
        const auto k = cuadroAhora(r, reloj);
        ASSERT_NEAR(k.tiempo, double(n) / fps, 1e-9) << n;
        EXPECT_TRUE(pixeles(k.imagen) == seguidos[std::size_t(n)]) << n;
    }
}

TEST(ReproductorClip, AvisaCuandoElCuadroDeUnaBusquedaEstaListo) {
    RelojPrueba reloj;
    ReproductorClip r(clipH264(), 160, 120, {}, reloj.funcion());
    r.esperarInactivo();
    std::mutex mx;
    std::condition_variable cv;
    std::vector<int> vistos; // what the picture is when the player tells
    r.ponerAvisoBusqueda([&] {
        const int n = numero(r.cuadroPara(reloj.t).imagen, 80, 60);
        std::lock_guard g(mx);
        vistos.push_back(n);
        cv.notify_all();
    });
    // From the keyframe: told once the target's picture is there to take.
    r.buscar(5.5);
    {
        std::unique_lock l(mx);
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(30), [&] { return !vistos.empty(); }));
    }
    // Its read-ahead tells nothing; a target already decoded ahead is told within buscar.
    r.esperarInactivo();
    r.buscar(5.58);
    std::lock_guard g(mx);
    EXPECT_EQ(vistos, (std::vector<int>{137, 139}));
}

TEST(ReproductorClip, SigueSuRelojAVelocidadYSeDetieneAlFinal) {
    RelojPrueba reloj;
    ReproductorClip r(clipH264(), 160, 120, {}, reloj.funcion());
    r.esperarInactivo();
    r.buscar(2.0);
    r.ponerVelocidad(1.08);
    const double t0 = reloj.t;
    for (int paso = 1; paso <= 30; ++paso) {
        reloj.t = t0 + 0.1 * paso;
        const double esperado = 2.0 + 1.08 * 0.1 * paso;
        EXPECT_NEAR(r.tiempo(), esperado, 1e-9);
        EXPECT_EQ(numero(cuadroAhora(r, reloj).imagen, 80, 60),
                  int(std::floor(esperado * fps + 1e-6)))
            << paso;
    }
    // A rate change keeps the picture where it is: the clock is re-anchored.
    const double antes = r.tiempo();
    r.ponerVelocidad(0.5);
    EXPECT_DOUBLE_EQ(r.tiempo(), antes);
    reloj.t = reloj.t + 2;
    EXPECT_NEAR(r.tiempo(), antes + 1, 1e-9);
    EXPECT_DOUBLE_EQ(r.velocidad(), 0.5);

    // Into the end: the clip stays on its last frame, paused.
    r.buscar(9.9);
    reloj.t = reloj.t + 1;
    EXPECT_DOUBLE_EQ(r.tiempo(), 10.0);
    EXPECT_DOUBLE_EQ(r.velocidad(), 0.0);
    EXPECT_EQ(numero(cuadroAhora(r, reloj).imagen, 80, 60), 249);
}

TEST(ReproductorClip, HaciaAtrasCuadroACuadroConUnCodecIntra) {
    RelojPrueba reloj;
    ReproductorClip r(clipMjpeg(), 160, 120, {}, reloj.funcion());
    r.esperarInactivo();
    ASSERT_TRUE(r.listo());
    EXPECT_TRUE(r.puedeReversa());
    r.buscar(3.0);
    r.ponerVelocidad(-1.0);
    const double t0 = reloj.t;
    for (int paso = 1; paso <= 29; ++paso) {
        reloj.t = t0 + 0.1 * paso;
        const double esperado = 3.0 - 0.1 * paso;
        EXPECT_NEAR(r.tiempo(), esperado, 1e-9);
        EXPECT_EQ(numero(cuadroAhora(r, reloj).imagen, 80, 60),
                  int(std::floor(esperado * fps + 1e-6)))
            << paso;
    }
    // Backwards into the start: paused on the first frame.
    reloj.t = reloj.t + 1;
    EXPECT_DOUBLE_EQ(r.tiempo(), 0.0);
    EXPECT_DOUBLE_EQ(r.velocidad(), 0.0);
    EXPECT_EQ(numero(cuadroAhora(r, reloj).imagen, 80, 60), 0);
    // And forwards again.
    r.ponerVelocidad(1.0);
    reloj.t = reloj.t + 0.5;
    EXPECT_EQ(numero(cuadroAhora(r, reloj).imagen, 80, 60), 12);
}

TEST(ReproductorClip, EncajaElCuadroConSuAspectoSobreNegro) {
    RelojPrueba reloj;
    struct Caso {
        int ancho, alto;
        int x, y; // a point of the picture
        bool negro;
    };
    // The 4:3 clip in a 16:9 output: bars left and right (the picture is 240 wide from
    // x = 40); in a tall output, bars above and below (120 high from y = 60).
    const Caso casos[] = {
        {320, 180, 10, 90, true},  {320, 180, 39, 90, true},   {320, 180, 41, 90, false},
        {320, 180, 278, 5, false}, {320, 180, 281, 170, true}, {160, 240, 80, 30, true},
        {160, 240, 80, 59, true},  {160, 240, 80, 61, false},  {160, 240, 80, 181, true}};
    for (const auto& [w, h] : {std::pair{320, 180}, std::pair{160, 240}}) {
        ReproductorClip r(clipH264(), w, h, {}, reloj.funcion());
        r.buscar(2.0);
        const auto k = cuadroAhora(r, reloj);
        ASSERT_TRUE(k.imagen);
        ASSERT_EQ(k.imagen.ancho, w);
        ASSERT_EQ(k.imagen.alto, h);
        for (const Caso& c : casos) {
            if (c.ancho != w || c.alto != h) continue;
            const uint8_t* p = k.imagen.fila(c.y) + 4 * c.x;
            EXPECT_EQ(p[3], 255) << w << "x" << h << " " << c.x << "," << c.y;
            if (c.negro)
                EXPECT_EQ(p[0] + p[1] + p[2], 0) << w << "x" << h << " " << c.x << "," << c.y;
            else
                EXPECT_EQ(numero(k.imagen, c.x, c.y), 50)
                    << w << "x" << h << " " << c.x << "," << c.y;
        }
        // A new output size: the same frame again, at that size.
        r.ponerTamano(64, 48);
        const auto n = cuadroAhora(r, reloj);
        EXPECT_EQ(n.imagen.ancho, 64);
        EXPECT_EQ(n.imagen.alto, 48);
        EXPECT_EQ(numero(n.imagen, 32, 24), 50);
    }
}

// A transport stream whose pictures start 0.4 s after its sound: the clip's time is the
// sound's (the deck's position), so frame n shows at the video's offset + n / 25.
TEST(ReproductorClip, ElTiempoDelClipEsElDeSuSonido) {
    const std::string filtro = "color=c=black:s=160x120:r=25:d=4,format=gbrp,"
                               "geq=r='32*mod(N\\,8)+16':g='32*mod(floor(N/8)\\,8)+16':"
                               "b='32*mod(floor(N/64)\\,8)+16'";
    const auto ruta = pruebas::generarMedio(
        "desfase.ts", {{"-itsoffset", "0.4", "-f", "lavfi", "-i", filtro},
                       {"-f", "lavfi", "-i", "sine=duration=5", "-c:v", "libx264", "-c:a", "mp2"}});
    AVFormatContext* f = nullptr;
    ASSERT_EQ(avformat_open_input(&f, ruta.c_str(), nullptr, nullptr), 0);
    avformat_find_stream_info(f, nullptr);
    double video = 0, audio = 0;
    for (unsigned i = 0; i < f->nb_streams; ++i) {
        const AVStream* s = f->streams[i];
        const double t = double(s->start_time) * av_q2d(s->time_base);
        (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? video : audio) = t;
    }
    avformat_close_input(&f);
    const double desfase = video - audio;
    ASSERT_NEAR(desfase, 0.4, 0.05);

    RelojPrueba reloj;
    ReproductorClip r(ruta, 160, 120, {}, reloj.funcion());
    for (double t : {1.0, 2.5, 1.52}) {
        r.buscar(t);
        EXPECT_EQ(numero(cuadroAhora(r, reloj).imagen, 80, 60),
                  int(std::floor((t - desfase) * fps + 1e-6)))
            << t;
    }
}

TEST(ReproductorClip, LoQueNoEsUnVideoNuncaEstaListo) {
    const auto carpeta = pruebas::carpetaTemporal("clips");
    std::ofstream(carpeta / "texto.mp4") << "esto no es un video";
    const auto audio =
        pruebas::generarMedio("tono.wav", {{"-f", "lavfi", "-i", "sine=frequency=440:duration=1"}});
    for (const auto& p : {carpeta / "texto.mp4", carpeta / "no-existe.mp4", audio}) {
        ReproductorClip r(p, 160, 120);
        r.esperarInactivo();
        EXPECT_FALSE(r.listo()) << p;
        r.buscar(1.0);
        r.ponerVelocidad(1.0);
        EXPECT_FALSE(r.cuadroPara(0).imagen) << p;
    }
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
