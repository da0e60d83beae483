// The clip follower of the video engine, on the main thread: each of the first two decks
// that holds a video clip steers a muted player of it, which the frame queue takes its
// pictures from. The deck plays the sound; the player only follows its position and rate.

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/Reloj.h"
#include "plataforma/ReproductorClip.h"
#include "video/RitmoCuadros.h"
#include "video/SalidaReproductor.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarvela {

namespace {

// The deck moves in a way its nominal rate does not describe (a start or stop ramp, a
// brake or spin) when its real rate is this far from it.
constexpr double desvioRampa = 0.05;
// A rate this close to the player's is left as it is.
constexpr double toleranciaVelocidad = 0.001;
// While the player follows by rate, a drift is corrected by a seek only beyond 0.25 s and
// at most once a second: the rate alone keeps it in step.
constexpr double derivaSiguiendo = 0.25;
constexpr double intervaloSiguiendo = 1.0;
// While the deck stands or moves by hand, the player is seeked to it beyond 0.03 s of drift,
// at most 15 times a second (a transport change at once).
constexpr double derivaQuieto = 0.03;
constexpr double intervaloQuieto = 1.0 / 15;

bool canalDeClip(const Deck& deck) {
    return deck.id == 0 || deck.id == 1;
}

std::filesystem::path rutaLocal(const QUrl& url) {
    return std::filesystem::path(QFile::encodeName(url.toLocalFile()).toStdString());
}

} // namespace

void VideoMotor::recargar(Deck& deck) {
    if (!canalDeClip(deck)) return;
    CanalVideo& c = canal(deck.id);
    if (c.url == deck.videoURL()) return;
    if (c.player) c.player->ponerVelocidad(0);
    c.url = deck.videoURL();
    c.falloDicho = false;
    // Trails and other memory of the old clip do not carry over.
    c.pedirReinicio();
    std::shared_ptr<ReproductorClip> anterior = std::move(c.player);
    if (c.url) {
        const QSize q = tamano(motor_.prefs().calidadVideo);
        // Opens on its own thread and starts paused at time 0; the player's clock is the
        // engine's, the one the frame queue asks for pictures with.
        c.player = std::make_shared<ReproductorClip>(
            rutaLocal(*c.url), q.width(), q.height(), FabricaImagenes{},
            [&reloj = motor_.reloj()] { return reloj.monotono(); });
        // A jump's picture is composed as soon as it is decoded, not up to a frame later.
        c.player->ponerAvisoBusqueda([aviso = avisoCuadro_] { aviso->pedir(); });
        c.ponerSalida(std::make_shared<SalidaReproductor>(c.player));
    } else {
        c.ponerSalida(nullptr);
    }
    // Stopping a player waits for the frame its decoder is on: not on the main thread.
    if (anterior) motor_.fondo().enviar([anterior]() mutable { anterior.reset(); });
}

void VideoMotor::alCambiarTransporte(Deck& deck) {
    sincronizar(deck, true);
}

void VideoMotor::alSaltar(Deck& deck) {
    if (!canalDeClip(deck)) return;
    CanalVideo& c = canal(deck.id);
    if (!c.player) return;
    // At once, ready or not; the follower then sees a fresh seek and leaves the player be.
    c.player->buscar(deck.posicion());
    c.ultimaBusqueda = motor_.reloj().monotono();
}

void VideoMotor::sincronizar(Deck& deck, bool forzar) {
    if (!canalDeClip(deck)) return;
    CanalVideo& c = canal(deck.id);
    ReproductorClip* p = c.player.get();
    if (!p) return;
    // A clip that cannot be opened leaves the channel black; the deck says why, once.
    if (p->fallido() && !c.falloDicho && c.url) {
        c.falloDicho = true;
        deck.ponerMensaje(QStringLiteral("No se pudo abrir el video de ") + c.url->fileName());
    }
    // The pictures come at the program size (a change of quality takes effect here).
    const QSize q = tamano(motor_.prefs().calidadVideo);
    p->ponerTamano(q.width(), q.height());
    if (!p->listo()) return;

    double r = 0;
    bool scratch = false;
    DeckRT& rt = deck.rt();
    rt.candado.con([&] {
        r = rt.velActual;
        scratch = rt.scratch;
    });
    const double v = deck.reverse() ? -deck.velocidad() : deck.velocidad();
    const bool toca = deck.tocando();
    // Plain playback is followed by rate; anything else by pausing and seeking.
    const bool porRitmo = !scratch && !(toca && std::abs(r - v) > desvioRampa) &&
                          !(deck.reverse() && !p->puedeReversa());

    const double ahora = motor_.reloj().monotono();
    // Past the clip's end the player stands on its last frame: that is where it belongs.
    const double objetivo = std::min(deck.posicion(), p->duracion());
    const double deriva = std::abs(p->tiempo() - objetivo);
    const double desde = ahora - c.ultimaBusqueda;
    const double velocidad = p->velocidadPedida();
    if (toca && porRitmo) {
        if (std::abs(velocidad - v) > toleranciaVelocidad) p->ponerVelocidad(v);
        // The player's clock lands on the target the moment it is seeked (the picture
        // follows when decoded), so it is seeked to where the deck is now, not ahead.
        if (deriva > derivaSiguiendo && desde > intervaloSiguiendo) {
            p->buscar(objetivo);
            c.ultimaBusqueda = ahora;
        }
    } else {
        if (velocidad != 0) p->ponerVelocidad(0);
        if (deriva > derivaQuieto && (desde > intervaloQuieto || forzar)) {
            p->buscar(objetivo);
            c.ultimaBusqueda = ahora;
        }
    }
}

} // namespace tarvela
