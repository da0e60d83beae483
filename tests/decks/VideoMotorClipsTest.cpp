// A deck's clip following the deck: the player steered by rate and seeks, and the frame the
// channel shows checked against the deck's position under seeks, pitch, reverse and
// scratching. The clips are made here, every frame carrying its number in its colour.

#include "decks/VideoMotor.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/soportePlatos.h"
#include "plataforma/ReproductorClip.h"
#include "soporte/Medios.h"
#include "soporte/MotorPrueba.h"
#include "video/RitmoCuadros.h"
#include "video/SalidaReproductor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tarvela {
namespace TARVELA_PRUEBA_ID {

using pruebas::MotorPrueba;
using Fuente = VideoMotor::Fuente;

constexpr int fps = 25;
constexpr double duracion = 8;

// Frame n is one flat colour with red, green and blue 32·d + 16 for the three base-8 digits
// d of n, which survives lossy coding and scaling; a 440 Hz tone for the deck to play.
std::filesystem::path clip(const std::string& nombre, const std::vector<std::string>& codec) {
    const std::string imagen =
        "color=c=black:s=160x120:r=25:d=" + std::to_string(duracion) +
        ",format=gbrp,geq=r='32*mod(N\\,8)+16':g='32*mod(floor(N/8)\\,8)+16':"
        "b='32*mod(floor(N/64)\\,8)+16'";
    const std::string sonido = "sine=frequency=440:sample_rate=44100:d=" + std::to_string(duracion);
    std::vector<std::string> resto = codec;
    for (const char* a : {"-c:a", "pcm_s16le", "-ac", "2"})
        resto.emplace_back(a);
    return pruebas::generarMedio(
        nombre, {{"-f", "lavfi", "-i", imagen, "-f", "lavfi", "-i", sonido}, resto});
}

// H.264 with a keyframe every second and reordered frames: it cannot play backwards.
const std::filesystem::path& clipH264() {
    static const auto p =
        clip("h264.mov", {"-c:v", "libx264", "-g", "25", "-keyint_min", "25", "-sc_threshold", "0",
                          "-bf", "2", "-pix_fmt", "yuv420p"});
    return p;
}

// Every frame a keyframe: it plays backwards.
const std::filesystem::path& clipMjpeg() {
    static const auto p = clip("mjpeg.mov", {"-c:v", "mjpeg", "-q:v", "2"});
    return p;
}

int digito(uint8_t v) {
    return int(std::lround((v - 16) / 32.0));
}

// The frame whose time covers t.
int cuadroEn(double t) {
    return int(std::floor(t * fps + 1e-6));
}

class SeguirClip : public ::testing::Test {
protected:
    MotorPrueba m;
    VideoMotor& v = m->video();

    void SetUp() override { pruebas::sinKits(m); }

    Deck& cargarClip(const std::filesystem::path& archivo, int deck = 0) {
        Pista p = pruebas::pistaDe(archivo, duracion);
        p.esVideo = true;
        m.analisis = pruebas::analisisRecto(120, 0, duracion);
        Deck& d = m.cargar(deck, p);
        reproductor(deck).esperarInactivo();
        return d;
    }

    ReproductorClip& reproductor(int i = 0) { return *v.canal(i).player; }

    // The frame channel 0 shows now: the decoder is let catch up with the clock, then one
    // frame is composed and the number read from the channel's picture.
    int mostrado() {
        ReproductorClip& r = reproductor();
        r.cuadroPara(m.reloj->monotono());
        r.esperarInactivo();
        v.cuadro();
        const auto b = v.ultimoBuffer(Fuente::plato(0));
        const uint8_t* p = b->fila(180) + 4 * 320;
        return digito(p[2]) + 8 * digito(p[1]) + 64 * digito(p[0]);
    }

    // The channel shows the frame of the player's clock, and that clock is within `margen`
    // seconds of where the deck is heard.
    void enPaso(const Deck& d, double margen, const std::string& donde) {
        const double t = reproductor().tiempo();
        EXPECT_NEAR(t, d.posicionAhora(), margen) << donde;
        EXPECT_EQ(mostrado(), cuadroEn(t)) << donde << " t=" << t;
    }
};

TEST_F(SeguirClip, SigueAlPlatoConPitchYBusquedas) {
    Deck& d = cargarClip(clipH264());
    CanalVideo& c = v.canal(0);
    ASSERT_TRUE(c.player);
    ASSERT_TRUE(c.player->listo());
    EXPECT_EQ(c.url, d.videoURL());
    m->tick();
    EXPECT_TRUE(v.instantanea().forma.canales[0].tieneVideo);
    EXPECT_EQ(mostrado(), 0);

    d.ponerPitch(0.08);
    d.reproducir();
    m.paso();
    // Plain playback is followed by rate alone: no seek while it keeps in step.
    const double busqueda = c.ultimaBusqueda;
    for (int k = 0; k < 20; ++k) {
        m.paso(6);
        EXPECT_DOUBLE_EQ(c.player->velocidadPedida(), 1.08);
        enPaso(d, 0.02, "pitch, paso " + std::to_string(k));
    }
    EXPECT_EQ(c.ultimaBusqueda, busqueda);

    // A jump moves the player at once, whatever its state.
    d.buscar(5.3);
    EXPECT_DOUBLE_EQ(c.player->tiempo(), 5.3);
    EXPECT_EQ(c.ultimaBusqueda, m.reloj->monotono());
    EXPECT_EQ(mostrado(), cuadroEn(5.3));
    for (int k = 0; k < 8; ++k) {
        m.paso(6);
        enPaso(d, 0.02, "tras el salto, paso " + std::to_string(k));
    }

    // Paused: the player stands on the deck's frame.
    d.pausar(false);
    m.paso(3);
    EXPECT_EQ(c.player->velocidadPedida(), 0);
    enPaso(d, 0.03, "en pausa");
    const int quieto = mostrado();
    m.paso(30);
    EXPECT_EQ(mostrado(), quieto);

    // The same clip again keeps its player; an audio file drops it, off the main thread.
    const auto player = c.player;
    v.recargar(d);
    EXPECT_EQ(c.player, player);
    d.ponerVideoURL(std::nullopt);
    v.recargar(d);
    EXPECT_FALSE(c.player);
    EXPECT_FALSE(c.salida());
    EXPECT_FALSE(c.url);
    EXPECT_TRUE(c.tomarReinicio());
    EXPECT_EQ(player.use_count(), 2); // here and in the job that lets it go
    m.fondo->ejecutarTodo();
    EXPECT_EQ(player.use_count(), 1);
}

// A seek that corrects a drift: by rate, beyond 0.25 s and at most once a second; standing
// or moving by hand, beyond 0.03 s and at most 15 times a second, or at once when the
// transport changed. It lands where the deck is.
// A paused deck's jump: the frame thread is asked for a frame as soon as the player holds
// the jump's picture, instead of at its next slot.
TEST_F(SeguirClip, UnSaltoPideSuCuadroEnCuantoEstaListo) {
    Deck& d = cargarClip(clipH264());
    m->tick();
    std::mutex mx;
    std::condition_variable cv;
    std::vector<double> tiempos; // of the player's picture at every call
    const auto esperar = [&](std::size_t n) {
        std::unique_lock l(mx);
        return cv.wait_for(l, std::chrono::seconds(30), [&] { return tiempos.size() >= n; });
    };
    RitmoCuadros r(
        "prueba", std::chrono::hours(1),
        [&] {
            const double t = reproductor().cuadroPara(m.reloj->monotono()).tiempo;
            std::lock_guard g(mx);
            tiempos.push_back(t);
            cv.notify_all();
        },
        v.avisoCuadro());
    ASSERT_TRUE(esperar(1));
    d.buscar(5.5);
    ASSERT_TRUE(esperar(2));
    std::lock_guard g(mx);
    EXPECT_NEAR(tiempos[1], 137.0 / fps, 1e-9);
}

TEST_F(SeguirClip, CorreccionesLimitadas) {
    Deck& d = cargarClip(clipH264());
    CanalVideo& c = v.canal(0);
    struct Caso {
        bool toca;
        double deriva;
        double haceBusqueda; // seconds since the last seek
        bool forzar;
        bool busca;
    };
    const Caso casos[] = {
        {true, 0.3, 0.5, false, false},   {true, 0.3, 1.01, false, true},
        {true, 0.2, 5.0, false, false},   {true, 0.3, 0.01, true, false},
        {false, 0.1, 0.01, false, false}, {false, 0.1, 0.01, true, true},
        {false, 0.1, 0.07, false, true},  {false, 0.02, 5.0, true, false},
    };
    for (const Caso& k : casos) {
        if (k.toca != d.tocando()) {
            k.toca ? d.reproducir() : d.pausar(false);
            m.paso(2);
        }
        // The engine's clock stands still here, so the player's clock does too.
        const double ahora = m.reloj->monotono();
        const double pos = d.posicion();
        c.player->buscar(pos + k.deriva);
        c.ultimaBusqueda = ahora - k.haceBusqueda;
        v.sincronizar(d, k.forzar);
        const std::string caso = std::to_string(k.toca) + " " + std::to_string(k.deriva) + " " +
                                 std::to_string(k.haceBusqueda) + " " + std::to_string(k.forzar);
        EXPECT_EQ(c.ultimaBusqueda == ahora, k.busca) << caso;
        EXPECT_NEAR(c.player->tiempo(), k.busca ? pos : pos + k.deriva, 1e-9) << caso;
    }
}

TEST_F(SeguirClip, RascarMuestraLaPosicionDelPlato) {
    Deck& d = cargarClip(clipH264());
    CanalVideo& c = v.canal(0);
    d.buscar(3);
    m.paso();
    d.reproducir();
    m.paso(10);
    d.empezarScratch();
    double ultima = c.ultimaBusqueda;
    int busquedas = 0;
    for (int k = 0; k < 60; ++k) {
        d.moverScratch(k < 30 ? -1.5 : 2.0);
        m.paso();
        EXPECT_EQ(c.player->velocidadPedida(), 0);
        if (c.ultimaBusqueda != ultima) {
            // At most 15 seeks a second, each to where the deck is.
            EXPECT_GE(c.ultimaBusqueda - ultima, 1.0 / 15 - 1e-9) << k;
            ultima = c.ultimaBusqueda;
            ++busquedas;
            enPaso(d, 1e-3, "búsqueda " + std::to_string(k));
        } else if (k % 5 == 0) {
            // Between seeks the picture lags the hand by at most what it moved since.
            enPaso(d, 2.0 / 15 + 0.03, "paso " + std::to_string(k));
        }
    }
    EXPECT_GE(busquedas, 6);
    EXPECT_LE(busquedas, 16);
    // Let go, the deck plays on and the player follows by rate again, from where the last
    // seek left it: off by at most what the deck moved since (corrected beyond 0.25 s).
    d.terminarScratch();
    m.paso(4);
    EXPECT_DOUBLE_EQ(c.player->velocidadPedida(), 1.0);
    enPaso(d, 1.0 / 15 + 0.03, "tras rascar");
}

// Backwards a clip plays by rate only when every frame is a keyframe; otherwise the player
// stands and is seeked along with the deck.
TEST_F(SeguirClip, ReversaSoloConCodecIntra) {
    struct Caso {
        const std::filesystem::path* clip;
        double velocidad;
        double margen;
    };
    const Caso casos[] = {{&clipMjpeg(), -1.0, 0.02}, {&clipH264(), 0.0, 1.0 / 15 + 0.03}};
    for (const Caso& k : casos) {
        Deck& d = cargarClip(*k.clip);
        d.buscar(6);
        m.paso();
        d.reproducir();
        m.paso(4);
        d.alternarReverse();
        m.paso(2);
        for (int i = 0; i < 12; ++i) {
            m.paso(5);
            EXPECT_DOUBLE_EQ(reproductor().velocidadPedida(), k.velocidad) << k.clip->filename();
            enPaso(d, k.margen, k.clip->filename().string() + " " + std::to_string(i));
        }
        EXPECT_LT(d.posicionAhora(), 5.2);
        d.alternarReverse();
        d.pausar(false);
        m.paso();
    }
}

TEST_F(SeguirClip, CalidadDelProgramaYCanalesFueraDeLosDosPrimeros) {
    cargarClip(clipH264());
    // The pictures come at the program size.
    Preferencias p = m->prefs();
    p.calidadVideo = CalidadVideo::hd1080;
    m->ponerPrefs(p);
    m.paso();
    ReproductorClip& r = reproductor();
    r.esperarInactivo();
    EXPECT_EQ(r.cuadroPara(m.reloj->monotono()).imagen.ancho, 1920);
    v.cuadro();
    auto s = std::dynamic_pointer_cast<SalidaReproductor>(v.canal(0).salida());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->tiempoMostrado(), 0.0);
    // Paused on that frame, the output has nothing new: the channel repeats it.
    EXPECT_FALSE(s->cuadroNuevo(m.reloj->monotono()));

    // Decks 2 and 3 leave the channels alone.
    Deck& tercero = m->deck(2);
    tercero.ponerVideoURL(QUrl::fromLocalFile(QString::fromStdString(clipMjpeg().string())));
    v.recargar(tercero);
    v.alSaltar(tercero);
    v.sincronizar(tercero, true);
    EXPECT_EQ(v.canal(0).url, m->deck(0).videoURL());
    EXPECT_FALSE(v.canal(1).player);

    // A clip that cannot be opened never gets ready: the channel shows black.
    Deck& segundo = m->deck(1);
    segundo.ponerVideoURL(QUrl::fromLocalFile("/no/existe/clip.mp4"));
    v.recargar(segundo);
    ASSERT_TRUE(v.canal(1).player);
    v.canal(1).player->esperarInactivo();
    EXPECT_FALSE(v.canal(1).player->listo());
    v.sincronizar(segundo, true);
    m->ponerCrossfader(1);
    m.paso();
    v.cuadro();
    const uint8_t* px = v.ultimoBuffer(Fuente::plato(1))->fila(180) + 4 * 320;
    EXPECT_EQ(px[0] + px[1] + px[2], 0);
}

// A track whose clip does not open plays its sound, and the deck says why the picture is
// black; a load that fails leaves nothing of itself, its clip included.
TEST_F(SeguirClip, ClipQueNoAbreYCargaFallida) {
    Pista sinImagen = pruebas::pistaSeno("sin imagen", 2);
    sinImagen.esVideo = true;
    m.analisis = pruebas::analisisRecto(120, 0, 2);
    Deck& d = m.cargar(0, sinImagen);
    ASSERT_TRUE(d.pista());
    ASSERT_TRUE(v.canal(0).player);
    reproductor().esperarInactivo();
    m.paso();
    EXPECT_EQ(d.mensaje(), QStringLiteral("No se pudo abrir el video de sin imagen.wav"));
    // Said once: a message the user has seen is not put back at every tick.
    d.ponerMensaje(std::nullopt);
    m.paso();
    EXPECT_EQ(d.mensaje(), std::nullopt);

    // A movie without sound cannot load: its deck, its channel and the program show nothing
    // of it, and its clip is no longer decoded.
    const auto mudo = pruebas::generarMedio(
        "mudo.mp4", {{"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1:r=10"}, {"-c:v", "mpeg4"}});
    Pista sinSonido = pruebas::pistaDe(mudo, 1);
    sinSonido.esVideo = true;
    m.cargar(0, sinSonido);
    EXPECT_FALSE(d.pista());
    ASSERT_TRUE(d.mensaje());
    EXPECT_TRUE(d.mensaje()->startsWith(QStringLiteral("No se pudo abrir mudo.mp4: ")));
    EXPECT_EQ(d.videoURL(), std::nullopt);
    EXPECT_EQ(v.canal(0).url, std::nullopt);
    EXPECT_FALSE(v.canal(0).player);
    EXPECT_FALSE(v.canal(0).salida());
    EXPECT_EQ(d.duracion(), 0);
    m.paso();
    EXPECT_FALSE(v.instantanea().forma.canales[0].conPista);
    EXPECT_FALSE(v.instantanea().forma.canales[0].tieneVideo);
}

} // namespace TARVELA_PRUEBA_ID
} // namespace tarvela
