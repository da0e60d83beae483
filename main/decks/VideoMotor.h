#pragma once

// Main thread: construction, tick(), the deck hooks, every published member and the
// caches of layer pictures and photos. The video queue ("dj.video"): cuadro() and the
// render state (pools, render context, channels' visuals and processors). Any thread:
// ultimoBuffer(), instantanea(), necesitado(). `candado` guards the snapshot, `necesitado`
// and the published buffers, and is held only to copy or replace them.

#include "audio/Candado.h"
#include "video/AnalizadorEspectro.h"
#include "video/CanalVideo.h"
#include "video/CapasVideo.h"
#include "video/EstadoVideo.h"
#include "video/FuenteSinVideo.h"
#include "video/NivelesAudio.h"
#include "video/ProcesadorVisual.h"
#include "video/ReceptorCuadros.h"
#include "video/SlotVisual.h"
#include "video/Visualizacion.h"
#include "video/imagen/BufferBGRA.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace tarvela {

class CacheCapas;
class CacheFotos;
class ContextoRender;
class Deck;
class Motor;
class AvisoCuadro;
class PoolBuffers;
class RitmoCuadros;

// The video engine: mixes the pictures of the first two decks (their clips, or a generated
// visual, photos, the logo or black) with effects, an A/B transition and text and picture
// layers into frames for the previews, the projector window and the movie recorder.
//
// It works by snapshot. tick(), every engine tick on the main thread, reads the decks, the
// engine and the preferences and publishes a complete value description of the next frame
// (EstadoVideo) with `necesitado`, whether anything needs frames. Every 1/30 s the "dj.video"
// thread looks at a copy of that snapshot, never touching a main-thread object, and composes
// a frame only when it would differ from the one published: a clip brought a new picture, a
// visual or an effect moves with time, or what the frame is made of changed (a layer, the
// transition, a source...). It renders into pooled buffers that are never written again once
// published, and publishes them (ultimoBuffer). While nothing needs frames it renders
// nothing; the thread itself starts only when frames are first needed.
class VideoMotor : public QObject {
    Q_OBJECT

public:
    static constexpr int anchoPlato = 640, altoPlato = 360;
    static constexpr double periodoCuadro = 1.0 / 30;

    // An output buffer: the 640 × 360 picture of channel 0 or 1, or the program frame.
    struct Fuente {
        enum class Tipo { plato, master };
        Tipo tipo = Tipo::master;
        int indice = 0;
        static constexpr Fuente plato(int i) { return {Tipo::plato, i}; }
        static constexpr Fuente master() { return {Tipo::master, 0}; }
    };

    struct Opciones {
        // A "dj.video" frame thread, started at the first tick that needs frames. Without it,
        // whoever drives the engine calls cuadro() itself (tests, measurements), and may
        // listen to avisoCuadro().
        bool hilo = true;
        // The logo picture; none: the application's logo. A null image: no logo (black).
        std::optional<QImage> logo;
        // Threads of the render context; 0: max(1, cores − 1).
        int hilosRender = 0;
    };

    // Built by the engine during its own construction, which it outlives: restores the
    // layers and reads the photo folder. No frame is composed before a tick needs one.
    explicit VideoMotor(Motor& motor);
    VideoMotor(Motor& motor, Opciones opciones);
    ~VideoMotor() override;

    Motor& motor() const { return motor_; }

    // ---- Published: every assignment notifies cambio() ----

    // Per channel, what it shows while its deck has a track but no clip.
    const std::array<FuenteSinVideo, 2>& fuenteSinVideo() const { return fuenteSinVideo_; }
    void ponerFuenteSinVideo(std::array<FuenteSinVideo, 2> v);
    // Per channel, the visual its `visualizador` source draws.
    const std::array<Visualizacion, 2>& visualizacion() const { return visualizacion_; }
    void ponerVisualizacion(std::array<Visualizacion, 2> v);
    // The layers; every assignment stores both lists ("capas.texto", "capas.imagen"), and a
    // new picture list forgets the decoded pictures.
    const std::vector<CapaTexto>& capasTexto() const { return capasTexto_; }
    void ponerCapasTexto(std::vector<CapaTexto> v);
    const std::vector<CapaImagen>& capasImagen() const { return capasImagen_; }
    void ponerCapasImagen(std::vector<CapaImagen> v);
    // The two master visual-effect slots.
    const std::array<SlotVisual, 2>& visualesMaster() const { return visualesMaster_; }
    void ponerVisualesMaster(std::array<SlotVisual, 2> v);
    // The slideshow's photo files in display order; set only by cargarFotos().
    const std::vector<QString>& fotos() const { return fotos_; }
    // Frames per second the frame queue achieved, measured about once a second: its slots
    // that kept the output current, whether they composed a frame or found the published one
    // still right (not those it skipped for running late).
    double fpsReal() const { return fpsReal_; }

    // ---- Not published ----

    // The movie recorder while a video recording runs; set and cleared by the engine. The
    // frame queue reads it once per frame.
    std::shared_ptr<ReceptorCuadros> grabador() const;
    void ponerGrabador(std::shared_ptr<ReceptorCuadros> g);

    // Index = deck id (0, 1).
    CanalVideo& canal(int i) { return *canales_.at(std::size_t(i)); }

    // ---- Main thread ----

    // One step, every engine tick: builds and publishes the snapshot of the next frame, and
    // starts the frame thread the first time frames are needed.
    void tick();
    // While held, the frame thread is not started (nor, before it, any render memory): the
    // program holds it from its start until its window is first painted, which must not
    // wait for frames nobody sees yet. Released, the next tick starts it if frames are
    // needed.
    void retenerCuadros(bool si) { retenido_ = si; }
    // The deck's clip may have changed: follow its videoURL.
    void recargar(Deck& deck);
    // The deck started or stopped, or its rate changed.
    void alCambiarTransporte(Deck& deck);
    // The deck's playhead jumped.
    void alSaltar(Deck& deck);
    // Keeps the channel's clip on the deck's position and rate.
    void sincronizar(Deck& deck, bool forzar);
    // Reads the photo folder of the preferences again.
    void cargarFotos();
    // The decoded photo at index i of `fotos`; none past the end, when it cannot be decoded
    // and while it is still being decoded in the background (asking starts that). At most
    // seven are kept decoded.
    std::optional<Imagen> foto(int i);

    // ---- The video queue ----

    // One slot of the frame thread: composes and publishes a frame when frames are needed
    // and the new one would differ from the one published (a still output is served by the
    // buffers already published, also to the recorder). The frame thread calls it every
    // 1/30 s; without the thread (Opciones::hilo off) the caller does, from one thread at a
    // time.
    void cuadro();
    // Frames composed so far (measurements and tests).
    long compuestos() const { return compuestos_.load(std::memory_order_relaxed); }
    // The bytes of memory held for effects (render scratch and ready feedback pictures) once
    // what the frame size asks for is ready: waits for that first (for measurements).
    std::size_t memoriaEfectosLista();

    // ---- Any thread ----

    // The last published buffer of that output; none before the first frame and for a
    // channel other than 0 or 1. The caller may keep it: it is never written again.
    std::shared_ptr<const BufferBGRA> ultimoBuffer(Fuente f) const;
    // A copy of the latest snapshot, and whether frames are needed now.
    EstadoVideo instantanea() const;
    bool necesitado() const;

    // Frame buffers the output pools have made so far, for measurements: on the video queue,
    // or while no frame is being composed.
    int buffersHechos() const;

    // Asked whenever a channel's clip has the picture of a jump ready: the frame thread
    // composes at once instead of at its next slot, so a jump shows up to a frame sooner.
    // A frame thread of the caller's own (Opciones::hilo off) may listen to it.
    const std::shared_ptr<AvisoCuadro>& avisoCuadro() const { return avisoCuadro_; }

    // The frame thread's slots so far and those it skipped for running late (none without
    // the thread, nor before it starts).
    long ranuras() const;
    long ranurasSaltadas() const;
    bool hiloEnMarcha() const { return temporizador_ != nullptr; }

signals:
    void cambio();
    // New buffers were published (main thread, after the frame; several frames published
    // before it is delivered make one): what the preview and output views take frames on.
    void cuadroPublicado();

private:
    // Main thread.
    void guardarCapas();
    void ponerFpsReal(double v);
    // The deck's channel in the snapshot: what it is made of and what its deck does.
    void estadoCanal(Deck& deck, EstadoVideo& e);
    void pasoFotos(FormaCuadro& f);

    // The video queue.
    void arrancar();
    // Whether this slot's frame would differ from the one published; takes the clips' new
    // pictures into their channels.
    bool cambiaCuadro(const EstadoVideo& e, double t);
    // Composes and publishes the frame; false when an output got no buffer.
    bool componer(const EstadoVideo& e, double t, const std::shared_ptr<ReceptorCuadros>& g);
    // One more slot served, for fpsReal.
    void contarCuadro();
    Imagen imagenLogo(Tamano tamano);
    Imagen imagenCanal(int i, const EstadoVideo& e, double t, Tamano tamano);
    Imagen capas(const Imagen& imagen, DestinoCapa destino, const FormaCuadro& f);
    ContextoRender& contexto();

    Motor& motor_;
    const Opciones opciones_;
    QPointer<VideoMotor> yo_;

    std::array<FuenteSinVideo, 2> fuenteSinVideo_{FuenteSinVideo::visualizador,
                                                  FuenteSinVideo::visualizador};
    std::array<Visualizacion, 2> visualizacion_{Visualizacion::halos, Visualizacion::levels};
    std::vector<CapaTexto> capasTexto_;
    std::vector<CapaImagen> capasImagen_;
    std::array<SlotVisual, 2> visualesMaster_{};
    std::vector<QString> fotos_;
    double fpsReal_ = 0;

    std::array<std::unique_ptr<CanalVideo>, 2> canales_;
    const std::shared_ptr<AvisoCuadro> avisoCuadro_;

    // Main thread.
    std::unique_ptr<CacheCapas> imagenesCache_;
    std::unique_ptr<CacheFotos> fotosCache_;
    std::optional<Imagen> fotoMostrada_; // kept on screen until the next one is decoded
    int indiceFoto_ = 0;
    double beatFoto_ = 0;
    std::array<double, 4> ultimoBeat_{};
    AnalizadorEspectro fft_;
    std::array<NivelesAudio, 4> nivelesPrevios_{};

    // Under candado_.
    mutable Candado candado_;
    std::shared_ptr<const EstadoVideo> estado_ = std::make_shared<const EstadoVideo>();
    bool necesitado_ = true;
    std::shared_ptr<const BufferBGRA> bufferMaster_;
    std::array<std::shared_ptr<const BufferBGRA>, 2> bufferPlato_;
    std::shared_ptr<ReceptorCuadros> grabador_;

    // The video queue (the logo is set once, before the thread starts).
    QImage logoOriginal_;
    Tamano tamanoLogo_;
    Imagen logoEscalado_;
    std::unique_ptr<ContextoRender> contexto_;
    std::unique_ptr<PoolBuffers> poolMaster_;
    std::unique_ptr<PoolBuffers> poolPlato_;
    std::unique_ptr<PoolBuffers> poolCanal_; // the channels at the program size, per frame
    Tamano tamanoPool_;
    std::array<ProcesadorVisual, 2> procesadorMaster_;
    int cuadros_ = 0;
    double inicioCuenta_ = 0;
    bool enPausa_ = false; // the last call rendered nothing
    // What the published frame was made of; none: the next slot composes.
    std::shared_ptr<const EstadoVideo> compuesto_;
    std::array<std::weak_ptr<SalidaClip>, 2> salidasCompuestas_;
    std::atomic<long> compuestos_{0};
    std::atomic<bool> avisoPendiente_{false}; // a cuadroPublicado() is on its way

    bool retenido_ = false; // main thread

    // Last: stopped first, while everything it uses still exists.
    std::unique_ptr<RitmoCuadros> temporizador_;
};

} // namespace tarvela
