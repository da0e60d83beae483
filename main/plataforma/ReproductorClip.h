#pragma once

// Any thread: every public method. The main thread steers (ponerVelocidad, buscar), the
// composition thread takes pictures (cuadroPara); none of them waits for the decoder
// beyond a short lock. Opening, decoding and scaling run on the player's own thread
// ("dj.clip"), at normal priority: it keeps pace with the music.

#include "plataforma/ImagenBGRA.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace tarvela {

// A muted player of a video clip, slaved to its owner: it plays at the rate it is given
// (0 paused, negative backwards), seeks exactly where it is told and, asked for the picture
// of a host time, gives the decoded frame whose presentation covers the clip's time then,
// already scaled to the output size: fitted with its aspect kept, the rest black.
//
// The clip's clock is time = anchor + rate × elapsed host time, re-anchored by every rate
// change and seek, and stands still at either end of the clip. The decoder reads a few
// frames ahead; a frame already past when it is decoded is not scaled, and one that the
// clock has passed is dropped. A seek goes to the keyframe before the target and decodes
// forward to the target's frame; a seek asked while another runs replaces its target.
// Backwards the frames are decoded one by one from the end (each by its own seek), which is
// only cheap for codecs whose every frame is a keyframe (puedeReversa).
class ReproductorClip {
public:
    // Host seconds (steady clock); tests give a clock of their own.
    using Ahora = std::function<double()>;

    struct Cuadro {
        ImagenBGRA imagen; // empty before the first picture
        double tiempo = 0; // clip seconds at which the picture starts
    };

    // How many frames the decoder reads ahead.
    static constexpr int adelanto = 4;

    // Starts opening the clip on the decoder thread and returns at once; the player starts
    // paused at time 0. The pictures are ancho × alto and come from `fabrica` (called on the
    // decoder thread); without one, from a small pool of the player's own. A clip that
    // cannot be opened or holds no video never becomes ready: it has failed (fallido).
    ReproductorClip(const std::filesystem::path& archivo, int ancho, int alto,
                    FabricaImagenes fabrica = {}, Ahora ahora = {});
    // Stops the decoder thread (waits for its current frame).
    ~ReproductorClip();
    ReproductorClip(const ReproductorClip&) = delete;
    ReproductorClip& operator=(const ReproductorClip&) = delete;

    // Opened, with a video stream and its decoder.
    bool listo() const;
    // The clip could not be opened, or holds no video: it never becomes ready.
    bool fallido() const;
    // The codec codes every frame on its own (intra-only), so playing backwards is cheap.
    bool puedeReversa() const;
    // Seconds; infinite until ready (and for a clip that does not say).
    double duracion() const;

    // The clip's time now, in seconds.
    double tiempo() const;
    // The rate now: what was set, or 0 once the clip ran into one of its ends.
    double velocidad() const;
    // The rate last set, also while the clip stands at one of its ends (it plays on at
    // that rate after a seek back).
    double velocidadPedida() const;
    void ponerVelocidad(double v);
    // Exact: the picture becomes the frame covering `segundos` (held within the clip).
    void buscar(double segundos);
    // A new output size; pictures already handed out keep theirs.
    void ponerTamano(int ancho, int alto);
    // Called whenever a seek's picture is ready to be taken (not the read-ahead's), so that
    // whoever shows the pictures can take it at once: on the decoder thread, or within
    // buscar() when the target is already decoded ahead; never under the player's lock.
    void ponerAvisoBusqueda(std::function<void()> aviso);

    // The picture for host time `anfitrion`: the frame covering the clip's time then when
    // it is decoded, else the last picture given (right after a seek, until its frame is
    // ready), or an empty one before the first.
    Cuadro cuadroPara(double anfitrion);

    // For tests and tools, never the main thread: waits until the decoder is idle (the
    // pending seek done and the read-ahead full, or the clip unreadable).
    void esperarInactivo();

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

} // namespace tarvela
