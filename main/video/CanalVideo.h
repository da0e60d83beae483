#pragma once

// Main thread: url, player, ultimaBusqueda, ponerSalida(), pedirReinicio(). The video queue:
// procesadores, visualizador, tomarReinicio(). salida() and ultimo are read and replaced
// whole under the channel's own lock, from either side.

#include "video/ProcesadorVisual.h"
#include "video/Visualizador.h"
#include "video/imagen/Imagen.h"

#include <QUrl>

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvela {

class ReproductorClip;

// Where the frame queue takes a clip's pictures from: the clip player of a channel.
class SalidaClip {
public:
    virtual ~SalidaClip() = default;
    // The video queue: the clip's picture for host time `anfitrion` (seconds) when a new one
    // has come since the last call; none otherwise (the channel repeats its last picture).
    virtual std::optional<Imagen> cuadroNuevo(double anfitrion) = 0;
};

// One video channel: the clip that follows its deck, the last picture taken from it, and
// the channel's generated visual and effect processors.
class CanalVideo {
public:
    // The clip the channel has opened (the deck's clip at the last reload).
    std::optional<QUrl> url;
    // The muted player of that clip, steered to follow the deck; none without a clip.
    std::shared_ptr<ReproductorClip> player;
    // Host seconds of the last seek of the clip; never at first.
    double ultimaBusqueda = -std::numeric_limits<double>::infinity();
    // The deck was told that this clip cannot be opened.
    bool falloDicho = false;

    // The clip's output; none while the channel shows no clip. Replacing it forgets the
    // last picture.
    std::shared_ptr<SalidaClip> salida() const;
    void ponerSalida(std::shared_ptr<SalidaClip> s);
    // The last picture taken from the clip, kept until a newer one comes.
    std::optional<Imagen> ultimo() const;
    void ponerUltimo(std::optional<Imagen> i);

    // The effect processors forget their memory before the channel's next frame (a new
    // track in the deck): the main thread asks, the video queue does it.
    void pedirReinicio() { reinicio_.store(true, std::memory_order_release); }
    bool tomarReinicio() { return reinicio_.exchange(false, std::memory_order_acq_rel); }
    bool reinicioPedido() const { return reinicio_.load(std::memory_order_acquire); }

    // 0 and 1 serve the deck's two visual slots, 2 its AV effect.
    std::array<ProcesadorVisual, 3> procesadores;
    Visualizador visualizador;

private:
    mutable std::mutex m_;
    std::shared_ptr<SalidaClip> salida_;
    std::optional<Imagen> ultimo_;
    std::atomic<bool> reinicio_{false};
};

} // namespace tarvela
