// Frames composed by the video engine, called directly as the frame thread would: pixels
// at a few places, sizes and the rules of the published buffers.

#include "decks/VideoMotor.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/soportePlatos.h"
#include "soporte/MotorPrueba.h"
#include "soporte/Temporal.h"
#include "video/LogoMarca.h"
#include "video/RitmoCuadros.h"
#include "video/UtilVideo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <ostream>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;
using Fuente = VideoMotor::Fuente;

struct Color {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Color& c) {
        return o << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
    }
};
constexpr Color negro{0, 0, 0, 255};
constexpr Color rojo{255, 0, 0, 255};
constexpr Color verde{0, 255, 0, 255};
constexpr Color azul{0, 0, 255, 255};

// The pixel of a frame at (x, y) of the plane, y up from the bottom row.
Color en(const BufferBGRA& b, int x, int y) {
    const uint8_t* p = b.fila(b.alto() - 1 - y) + 4 * x;
    return {p[2], p[1], p[0], p[3]};
}

// The same of a published buffer; an impossible colour when there is none.
Color en(const std::shared_ptr<const BufferBGRA>& b, int x, int y) {
    if (!b) return {-1, -1, -1, -1};
    return en(*b, x, y);
}

QImage lleno(int ancho, int alto, Qt::GlobalColor c) {
    QImage img(ancho, alto, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

// An engine whose logo is an opaque picture of one colour.
MotorPrueba::Opciones conLogo(QImage logo) {
    MotorPrueba::Opciones o;
    o.logo = std::move(logo);
    return o;
}

void tick(MotorPrueba& m) {
    m.reloj->avanzar(1.0 / 60);
    m->tick();
}

std::vector<uint8_t> bytes(const BufferBGRA& b) {
    std::vector<uint8_t> v;
    for (int r = 0; r < b.alto(); ++r)
        v.insert(v.end(), b.fila(r), b.fila(r) + 4 * b.ancho());
    return v;
}

TEST(VideoMotorCuadro, AntesDelPrimerTickAmbosCanalesMuestranElLogo) {
    MotorPrueba m(conLogo(lleno(200, 100, Qt::red)));
    VideoMotor& v = m->video();
    EXPECT_FALSE(v.ultimoBuffer(Fuente::master()));
    v.cuadro();
    const auto b = v.ultimoBuffer(Fuente::master());
    ASSERT_TRUE(b);
    ASSERT_EQ(b->ancho(), 1280);
    ASSERT_EQ(b->alto(), 720);
    // The longer side is 55 % of the frame height (396 × 198), centred: x 442 … 838,
    // y 261 … 459.
    for (auto [x, y] : {std::pair{442, 261}, {837, 261}, {442, 458}, {837, 458}, {640, 360}})
        EXPECT_EQ(en(*b, x, y), rojo) << x << "," << y;
    for (auto [x, y] :
         {std::pair{441, 360}, {838, 360}, {640, 260}, {640, 459}, {0, 0}, {1279, 719}})
        EXPECT_EQ(en(*b, x, y), negro) << x << "," << y;

    // The channels at 640 × 360: the same picture at half size.
    for (int i : {0, 1}) {
        const auto c = v.ultimoBuffer(Fuente::plato(i));
        ASSERT_TRUE(c);
        ASSERT_EQ(c->ancho(), 640);
        ASSERT_EQ(c->alto(), 360);
        EXPECT_EQ(en(*c, 320, 180), rojo);
        EXPECT_EQ(en(*c, 222, 132), rojo);
        EXPECT_EQ(en(*c, 219, 180), negro);
        EXPECT_EQ(en(*c, 320, 128), negro);
    }
    EXPECT_FALSE(v.ultimoBuffer(Fuente::plato(2)));
    EXPECT_FALSE(v.ultimoBuffer(Fuente::plato(-1)));
}

TEST(VideoMotorCuadro, ElLogoDeLaAplicacion) {
    const QImage logo = LogoMarca::imagen();
    EXPECT_EQ(logo.size(), QSize(1024, 384));
    MotorPrueba m;
    m->video().cuadro();
    const auto b = m->video().ultimoBuffer(Fuente::master());
    ASSERT_TRUE(b);
    // Scaled by 396 / 1024 to 396 × 148.5, centred: x 442 … 838, y 285.75 … 434.25.
    int fuera = 0, dentro = 0, encendidos = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const Color c = en(*b, x, y);
            if (x < 441 || x > 838 || y < 285 || y > 434) {
                fuera += c != negro;
            } else {
                ++dentro;
                encendidos += c != negro;
            }
        }
    EXPECT_EQ(fuera, 0);
    EXPECT_GT(encendidos, dentro * 8 / 10);
    // The panel's colour at its middle, below the name.
    const Color panel = en(*b, 700, 300);
    EXPECT_NE(panel, negro);
    EXPECT_GT(panel.b, panel.r);
}

TEST(VideoMotorCuadro, SinLogoTodoNegro) {
    MotorPrueba m(conLogo(QImage()));
    m->video().cuadro();
    const auto b = m->video().ultimoBuffer(Fuente::master());
    ASSERT_TRUE(b);
    for (auto [x, y] : {std::pair{640, 360}, {0, 0}, {500, 300}})
        EXPECT_EQ(en(*b, x, y), negro);
}

TEST(VideoMotorCuadro, FuenteDeCadaCanal) {
    MotorPrueba m(conLogo(lleno(200, 100, Qt::red)));
    VideoMotor& v = m->video();
    m->ponerDisposicion(Disposicion::video);
    pruebas::cargarConTempo(m, 0, 120);
    struct Caso {
        FuenteSinVideo fuente;
        Color centro;
    };
    // Deck 0 holds a track; deck 1 nothing, so channel 1 always shows the logo.
    for (const Caso c : {Caso{FuenteSinVideo::negro, negro}, Caso{FuenteSinVideo::logo, rojo},
                         Caso{FuenteSinVideo::fotos, rojo}}) {
        v.ponerFuenteSinVideo({c.fuente, FuenteSinVideo::negro});
        m->ponerCrossfader(-1); // only channel 0 in the program
        tick(m);
        v.cuadro();
        EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 640, 360), c.centro) << valorCrudo(c.fuente);
        EXPECT_EQ(en(v.ultimoBuffer(Fuente::plato(0)), 320, 180), c.centro);
        EXPECT_EQ(en(v.ultimoBuffer(Fuente::plato(1)), 320, 180), rojo);
    }
    // The other end of the crossfader: only channel 1.
    v.ponerFuenteSinVideo({FuenteSinVideo::negro, FuenteSinVideo::negro});
    m->ponerCrossfader(1);
    tick(m);
    v.cuadro();
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 640, 360), rojo);
}

// The master slots run on the program frame, not on the channel previews; Echo AV keeps its
// feedback picture from frame to frame.
TEST(VideoMotorCuadro, EfectosDeLosSlotsDelMaster) {
    MotorPrueba m(conLogo(lleno(200, 100, Qt::red)));
    VideoMotor& v = m->video();
    m->ponerDisposicion(Disposicion::video);
    m->ponerCrossfader(-1);
    const SlotVisual invertir{EfectoVisual::invert, true, 1.0, 0.0};
    v.ponerVisualesMaster({invertir, SlotVisual{}});
    tick(m);
    v.cuadro();
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 640, 360), (Color{0, 255, 255, 255}));
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 0, 0), (Color{255, 255, 255, 255}));
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::plato(0)), 320, 180), rojo);
    // Switched off, or at amount 0, the frame is left as it is.
    for (const SlotVisual s : {SlotVisual{EfectoVisual::invert, false, 1.0, 0.0},
                               SlotVisual{EfectoVisual::invert, true, 0.0, 0.0}}) {
        v.ponerVisualesMaster({s, SlotVisual{}});
        tick(m);
        v.cuadro();
        EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 640, 360), rojo);
        EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 0, 0), negro);
    }
    // A still picture under Echo AV stays itself.
    v.ponerVisualesMaster({SlotVisual{}, SlotVisual{EfectoVisual::echoAV, true, 1.0, 1.0}});
    for (int i = 0; i < 3; ++i) {
        tick(m);
        v.cuadro();
        EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 640, 360), rojo) << i;
        EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 0, 0), negro) << i;
    }
}

// A clip output that hands out the pictures it is given, one per call, then nothing.
struct ClipPrueba : SalidaClip {
    std::vector<Imagen> pendientes;
    std::vector<double> pedidos;
    std::optional<Imagen> cuadroNuevo(double anfitrion) override {
        pedidos.push_back(anfitrion);
        if (pendientes.empty()) return std::nullopt;
        Imagen i = pendientes.front();
        pendientes.erase(pendientes.begin());
        return i;
    }
};

// An engine on the video layout (its logo red) whose channel 0 plays a test clip, the
// program all channel 0.
struct EscenaClip {
    MotorPrueba m{conLogo(lleno(200, 100, Qt::red))};
    VideoMotor& v = m->video();
    std::shared_ptr<ClipPrueba> clip = std::make_shared<ClipPrueba>();

    EscenaClip() {
        m->ponerDisposicion(Disposicion::video);
        v.canal(0).ponerSalida(clip);
        m->ponerCrossfader(-1);
    }
};

TEST(VideoMotorCuadro, UnClipRepiteSuUltimoCuadro) {
    EscenaClip e;
    MotorPrueba& m = e.m;
    VideoMotor& v = e.v;
    const auto& clip = e.clip;
    tick(m);
    // Before its first picture the clip shows black.
    v.cuadro();
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::plato(0)), 320, 180), negro);
    ASSERT_EQ(clip->pedidos.size(), 1u);
    EXPECT_EQ(clip->pedidos[0], m.reloj->monotono());

    // A 64 × 36 picture fitted to the frame; while paused on it, it stays.
    clip->pendientes.push_back(UtilVideo::desdeQImage(lleno(64, 36, Qt::green)));
    for (int i = 0; i < 3; ++i) {
        v.cuadro();
        const auto b = v.ultimoBuffer(Fuente::master());
        // Scaled 20 times: the edge pixels blend with the outside, the rest is the picture.
        EXPECT_EQ(en(*b, 20, 20), verde) << i;
        EXPECT_EQ(en(*b, 1259, 699), verde) << i;
        EXPECT_EQ(en(v.ultimoBuffer(Fuente::plato(0)), 320, 180), verde) << i;
    }
    EXPECT_EQ(clip->pedidos.size(), 4u);

    // A new clip output forgets the last picture.
    v.canal(0).ponerSalida(std::make_shared<ClipPrueba>());
    v.cuadro();
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::plato(0)), 320, 180), negro);
}

// A clip paused on a picture is composed once: the slots that follow serve the frame
// published. A new layer composes a frame again, the paused picture still under it.
TEST(VideoMotorCuadro, UnClipEnPausaSeComponeUnaVezYSigueTrasUnaCapa) {
    EscenaClip e;
    MotorPrueba& m = e.m;
    VideoMotor& v = e.v;
    const auto& clip = e.clip;
    clip->pendientes.push_back(UtilVideo::desdeQImage(lleno(64, 36, Qt::green)));
    tick(m);
    v.cuadro();
    const auto b = v.ultimoBuffer(Fuente::master());
    ASSERT_TRUE(b);
    EXPECT_EQ(en(*b, 640, 360), verde);
    const long compuestos = v.compuestos();
    for (int i = 0; i < 5; ++i) {
        tick(m);
        v.cuadro();
    }
    EXPECT_EQ(v.compuestos(), compuestos);
    EXPECT_EQ(v.ultimoBuffer(Fuente::master()), b);

    CapaTexto t;
    t.texto = QStringLiteral("Hola");
    t.alineacion = valorCrudo(AlineacionCapa::arribaIzq);
    v.ponerCapasTexto({t});
    tick(m);
    v.cuadro();
    EXPECT_EQ(v.compuestos(), compuestos + 1);
    const auto c = v.ultimoBuffer(Fuente::master());
    ASSERT_NE(c, b);
    EXPECT_EQ(en(*c, 640, 360), verde);
    EXPECT_EQ(en(*c, 1259, 40), verde);
    EXPECT_NE(bytes(*c), bytes(*b)); // the caption is there
    // The clip's next picture is composed at once.
    clip->pendientes.push_back(UtilVideo::desdeQImage(lleno(64, 36, Qt::blue)));
    v.cuadro();
    EXPECT_EQ(v.compuestos(), compuestos + 2);
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 640, 360), azul);
}

// What moves with time alone is composed at every slot: a visual with a clock of its own, an
// effect on.
TEST(VideoMotorCuadro, LoQueSeMueveSeComponeEnCadaRanura) {
    MotorPrueba m(conLogo(lleno(200, 100, Qt::red)));
    VideoMotor& v = m->video();
    m->ponerDisposicion(Disposicion::video);
    pruebas::cargarConTempo(m, 0, 120);
    const auto ranuras = [&](int n) {
        const long antes = v.compuestos();
        for (int i = 0; i < n; ++i) {
            tick(m);
            v.cuadro();
        }
        return v.compuestos() - antes;
    };
    v.ponerVisualizacion({Visualizacion::cube, Visualizacion::levels});
    v.ponerFuenteSinVideo({FuenteSinVideo::visualizador, FuenteSinVideo::logo});
    EXPECT_EQ(ranuras(3), 3);
    v.ponerFuenteSinVideo({FuenteSinVideo::logo, FuenteSinVideo::logo});
    EXPECT_EQ(ranuras(3), 1); // the change, then nothing
    v.ponerVisualesMaster({SlotVisual{EfectoVisual::strobeAV, true, 1.0, 0.5}, SlotVisual{}});
    EXPECT_EQ(ranuras(3), 3);
    v.ponerVisualesMaster({SlotVisual{EfectoVisual::strobeAV, false, 1.0, 0.5}, SlotVisual{}});
    EXPECT_EQ(ranuras(3), 1);
}

// A visual that moves only with the sound (Halos) is composed while its deck plays; paused,
// until its decays have settled (its last ring lives 2.5 s), then no more until the deck
// plays again. (A visual with a clock of its own is composed paused too, above.)
TEST(VideoMotorCuadro, UnVisualEnPausaSeAsienta) {
    MotorPrueba m(conLogo(lleno(200, 100, Qt::red)));
    VideoMotor& v = m->video();
    m->ponerDisposicion(Disposicion::video);
    Deck& d = pruebas::cargarConTempo(m, 0, 120);
    v.ponerFuenteSinVideo({FuenteSinVideo::visualizador, FuenteSinVideo::logo});
    ASSERT_EQ(v.visualizacion()[0], Visualizacion::halos);
    // Frames composed in that many seconds of slots, one every other engine step.
    const auto compuestos = [&](double s) {
        const long antes = v.compuestos();
        for (int i = 0; i < std::lround(30 * s); ++i) {
            m.paso(2);
            v.cuadro();
        }
        return v.compuestos() - antes;
    };
    d.reproducir();
    EXPECT_EQ(compuestos(1), 30);
    d.pausar(false);
    EXPECT_GT(compuestos(3.2), 60); // the last ring, born at most a beat before, for 2 s more
    EXPECT_EQ(compuestos(1), 0);
    d.reproducir();
    EXPECT_EQ(compuestos(0.5), 15);
}

TEST(VideoMotorCuadro, CapasPorDestino) {
    MotorPrueba m(conLogo(lleno(200, 100, Qt::red)));
    pruebas::sinKits(m);
    VideoMotor& v = m->video();
    m->ponerDisposicion(Disposicion::video);
    const auto carpeta = pruebas::carpetaTemporal("capas");
    const QString verdePng = QString::fromStdString((carpeta / "verde.png").string());
    const QString azulPng = QString::fromStdString((carpeta / "azul.png").string());
    lleno(40, 20, Qt::green).save(verdePng);
    lleno(40, 20, Qt::blue).save(azulPng);
    // Out of range: drawn at the centre, a quarter of the frame height high (360 × 180).
    CapaImagen centro(verdePng);
    centro.alineacion = 12;
    // Over channel 0's picture, top left with a margin of 4 % of 720.
    CapaImagen plato1(azulPng);
    plato1.alineacion = valorCrudo(AlineacionCapa::arribaIzq);
    plato1.destino = DestinoCapa::plato1;
    v.ponerCapasImagen({centro, plato1});
    m->ponerCrossfader(1); // only channel 1 in the program
    tick(m);
    m.ejecutarTrabajos(); // the pictures are decoded in the background
    tick(m);
    v.cuadro();
    const auto b = v.ultimoBuffer(Fuente::master());
    EXPECT_EQ(en(*b, 640, 360), verde);
    EXPECT_EQ(en(*b, 470, 280), verde); // 9 times the picture: its edges blend
    EXPECT_EQ(en(*b, 458, 360), rojo);  // the logo of channel 1 around it
    EXPECT_EQ(en(*b, 40, 680), negro);
    // Channel 0 has its layer (its preview at half size: margin 14.4, 180 × 90).
    const auto c0 = v.ultimoBuffer(Fuente::plato(0));
    EXPECT_EQ(en(*c0, 30, 330), azul);
    EXPECT_EQ(en(*c0, 320, 180), rojo);
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::plato(1)), 30, 330), negro);
    // The other end: channel 0 with its layer, and the master layer over it.
    m->ponerCrossfader(-1);
    tick(m);
    v.cuadro();
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 40, 680), azul);
    EXPECT_EQ(en(v.ultimoBuffer(Fuente::master()), 640, 360), verde);
}

TEST(VideoMotorCuadro, TamanosPorCalidadYBuffersIntactos) {
    MotorPrueba m(conLogo(lleno(200, 100, Qt::red)));
    VideoMotor& v = m->video();
    Preferencias p = m->prefs();
    p.calidadVideo = CalidadVideo::hd1080;
    m->ponerPrefs(p);
    tick(m);
    m->ponerDisposicion(Disposicion::video);
    tick(m);
    v.cuadro();
    const auto grande = v.ultimoBuffer(Fuente::master());
    ASSERT_TRUE(grande);
    EXPECT_EQ(grande->ancho(), 1920);
    EXPECT_EQ(grande->alto(), 1080);
    EXPECT_EQ(v.ultimoBuffer(Fuente::plato(0))->ancho(), 640);
    EXPECT_EQ(v.ultimoBuffer(Fuente::plato(1))->alto(), 360);
    const std::vector<uint8_t> antes = bytes(*grande);

    p.calidadVideo = CalidadVideo::hd720;
    m->ponerPrefs(p);
    pruebas::cargarConTempo(m, 0, 120);
    v.ponerFuenteSinVideo({FuenteSinVideo::negro, FuenteSinVideo::negro});
    m->ponerCrossfader(-1);
    tick(m);
    v.cuadro();
    const auto negro1 = v.ultimoBuffer(Fuente::master());
    EXPECT_EQ(negro1->ancho(), 1280);
    const std::vector<uint8_t> antesNegro = bytes(*negro1);
    // A new frame goes into another buffer; the one held is never written again.
    m->ponerCrossfader(1);
    tick(m);
    v.cuadro();
    const auto logo = v.ultimoBuffer(Fuente::master());
    EXPECT_NE(logo, negro1);
    EXPECT_EQ(en(*logo, 640, 360), rojo);
    EXPECT_EQ(bytes(*negro1), antesNegro);
    EXPECT_EQ(bytes(*grande), antes);

    // While nothing needs frames nothing is rendered: the last buffers stay published.
    m->ponerDisposicion(Disposicion::vinilo);
    tick(m);
    ASSERT_FALSE(v.necesitado());
    const auto plato0 = v.ultimoBuffer(Fuente::plato(0));
    m->ponerCrossfader(-1);
    tick(m);
    v.cuadro();
    EXPECT_EQ(v.ultimoBuffer(Fuente::master()), logo);
    EXPECT_EQ(v.ultimoBuffer(Fuente::plato(0)), plato0);
    EXPECT_EQ(en(*logo, 640, 360), rojo);
}

struct ReceptorPrueba : ReceptorCuadros {
    std::vector<std::pair<std::shared_ptr<const BufferBGRA>, double>> cuadros;
    void agregarVideo(std::shared_ptr<const BufferBGRA> c, double t) override {
        cuadros.emplace_back(std::move(c), t);
    }
};

TEST(VideoMotorCuadro, ElGrabadorRecibeCadaCuadroDelPrograma) {
    MotorPrueba m;
    VideoMotor& v = m->video();
    auto grabador = std::make_shared<ReceptorPrueba>();
    v.ponerGrabador(grabador);
    tick(m);
    for (int i = 0; i < 3; ++i) {
        m.reloj->avanzar(1.0 / 30);
        v.cuadro();
        ASSERT_EQ(grabador->cuadros.size(), std::size_t(i + 1));
        EXPECT_EQ(grabador->cuadros.back().first, v.ultimoBuffer(Fuente::master()));
        EXPECT_EQ(grabador->cuadros.back().second, m.reloj->monotono());
    }
    v.ponerGrabador(nullptr);
    v.cuadro();
    EXPECT_EQ(grabador->cuadros.size(), 3u);
}

TEST(VideoMotorCuadro, CuadrosPorSegundoMedidos) {
    MotorPrueba m;
    VideoMotor& v = m->video();
    for (int i = 0; i < 30; ++i) {
        m.reloj->avanzar(1.0 / 31);
        v.cuadro();
    }
    m.ejecutarTrabajos();
    EXPECT_EQ(v.fpsReal(), 0); // not a second yet
    for (int i = 0; i < 10; ++i) {
        m.reloj->avanzar(1.0 / 31);
        v.cuadro();
    }
    m.ejecutarTrabajos();
    EXPECT_NEAR(v.fpsReal(), 31, 1e-9);
    // Frames not rendered are not counted.
    m->ponerDisposicion(Disposicion::vinilo);
    tick(m);
    for (int i = 0; i < 60; ++i) {
        m.reloj->avanzar(1.0 / 31);
        v.cuadro();
    }
    m.ejecutarTrabajos();
    EXPECT_NEAR(v.fpsReal(), 31, 1e-9);
    // Rendering again: the rate is measured from there, not across the pause.
    m->ponerDisposicion(Disposicion::video);
    tick(m);
    for (int i = 0; i < 32; ++i) {
        m.reloj->avanzar(1.0 / 25);
        v.cuadro();
    }
    m.ejecutarTrabajos();
    EXPECT_NEAR(v.fpsReal(), 25, 1e-9);
}

TEST(RitmoCuadros, LlamaEnSuHiloHastaDestruirse) {
    std::mutex mx;
    std::condition_variable cv;
    int llamadas = 0;
    std::thread::id hilo;
    {
        RitmoCuadros r("prueba", std::chrono::milliseconds(1), [&] {
            std::lock_guard g(mx);
            ++llamadas;
            hilo = std::this_thread::get_id();
            cv.notify_all();
        });
        std::unique_lock l(mx);
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(30), [&] { return llamadas >= 3; }));
        EXPECT_NE(hilo, std::this_thread::get_id());
        EXPECT_GE(r.ranuras(), 3);
        EXPECT_LE(r.saltadas(), r.ranuras());
    }
}

TEST(RitmoCuadros, UnAvisoTraeLaLlamadaEnSeguida) {
    // A period no test waits for: every call after the first comes from a request.
    auto aviso = std::make_shared<AvisoCuadro>();
    std::mutex mx;
    std::condition_variable cv;
    int llamadas = 0;
    bool soltar = false;
    const auto esperar = [&](int n) {
        std::unique_lock l(mx);
        return cv.wait_for(l, std::chrono::seconds(30), [&] { return llamadas >= n; });
    };
    {
        RitmoCuadros r(
            "prueba", std::chrono::hours(1),
            [&] {
                std::unique_lock l(mx);
                ++llamadas;
                cv.notify_all();
                // The third call lasts until the test lets it go.
                if (llamadas == 3) cv.wait(l, [&] { return soltar; });
            },
            aviso);
        ASSERT_TRUE(esperar(1));
        aviso->pedir();
        ASSERT_TRUE(esperar(2));
        // The grid went on from that call: a new request is served again.
        aviso->pedir();
        ASSERT_TRUE(esperar(3));
        // Requests during a call: one call right after it.
        aviso->pedir();
        aviso->pedir();
        {
            std::lock_guard g(mx);
            soltar = true;
        }
        cv.notify_all();
        ASSERT_TRUE(esperar(4));
    }
    // Asking after the thread has gone does nothing.
    aviso->pedir();
    std::lock_guard g(mx);
    EXPECT_EQ(llamadas, 4);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
