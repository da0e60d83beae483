#pragma once

// Main thread: construction, every operation and every published member. The real-time
// mixer and the decks' players are written only inside their own locks.

#include "decks/ColaAvisos.h"
#include "decks/Disposicion.h"
#include "decks/EntornoMotor.h"
#include "decks/Preferencias.h"
#include "decks/SlotFX.h"
#include "library/Pista.h"
#include "video/TransicionVideo.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace tarvela {

class AlmacenAjustes;
class ConductorMezcla;
class Biblioteca;
class ControlesMezcla;
class Deck;
class EfectoAudio;
class Ejecutor;
class FuentePCM;
class Grabadora;
class GrabadorVideo;
class Medidor;
class MezcladorRT;
class ProveedorAudio;
class Reloj;
class Sampler;
class SalidaAudio;
class VideoMotor;

// The running recording.
enum class ModoGrabacion { audio, video };

// The engine object: the one main-thread coordinator of everything that makes sound or
// picture. It owns the four decks, the library, the real-time mixer and its output, the
// mix recorder, the meter, the master controls, the video engine, the sampler and, once
// attached, Automix;
// it keeps and applies the preferences and ticks sixty times a second.
//
// Failures of its operations end in `aviso`, the one window-wide warning; nothing is
// thrown to the caller.
class Motor : public QObject {
    Q_OBJECT

public:
    static constexpr int numDecks = 4;
    static constexpr double periodoTick = 1.0 / 60;
    // The largest time step handed to the decks: a longer stall of the main thread moves
    // their own clocks by this much only.
    static constexpr double pasoMaximo = 0.1;
    // The least time a warning shows before a newer one takes its place, in seconds.
    static constexpr double lecturaAviso = 5;

    // Builds the whole engine, in this order: library, meter, controls, preferences,
    // layout, decks, mixer, output, recorder, video engine, sampler; then applies
    // the preferences and volumes, starts the audio and the tick.
    explicit Motor(EntornoMotor entorno = {});
    ~Motor() override;
    Motor(const Motor&) = delete;
    Motor& operator=(const Motor&) = delete;

    // The current engine, for code without a reference of its own; none once it is gone.
    static Motor* actual();

    // What the engine was given (see EntornoMotor).
    Reloj& reloj() const { return *reloj_; }
    Ejecutor& principal() const { return *principal_; }
    // For jobs that post back to the main thread and may outlive the engine.
    const std::shared_ptr<Ejecutor>& principalCompartido() const { return principal_; }
    Ejecutor& fondo() const { return *fondo_; }
    const ProcesoCarga& procesoCarga() const { return carga_; }
    AlmacenAjustes& almacen() const { return *almacen_; }
    ProveedorAudio& proveedorAudio() const { return *audio_; }
    // The data folder: the library file and the sampler's presets.
    const std::filesystem::path& carpetaDatos() const { return carpetaDatos_; }

    // Published members: every assignment notifies cambio() (and the finer signal).

    // Each change is saved and applied; an equal record does nothing. A number that is not
    // finite keeps that field's previous value.
    const Preferencias& prefs() const { return prefs_; }
    void ponerPrefs(Preferencias v);
    // Every assignment is stored under "disposicion".
    Disposicion disposicion() const { return disposicion_; }
    void ponerDisposicion(Disposicion d);
    // The window's warning. A new one replaces the old once that has shown lecturaAviso
    // seconds, waiting its turn until then (see ColaAvisos); only the window clears it, and
    // the next waiting then shows.
    const std::optional<QString>& aviso() const { return avisos_.actual(); }
    void ponerAviso(std::optional<QString> v);
    // Warnings waiting behind the one shown.
    size_t avisosEnEspera() const { return avisos_.enEspera(); }
    // The video mix follows its own crossfader.
    bool separarAV() const { return separarAV_; }
    void ponerSepararAV(bool v);
    TransicionVideo transicionVideo() const { return transicionVideo_; }
    void ponerTransicionVideo(TransicionVideo v);
    const std::optional<ModoGrabacion>& grabando() const { return grabando_; }
    void ponerGrabando(std::optional<ModoGrabacion> v);
    // The sync master deck, and the deck the user pinned as master.
    const std::optional<int>& masterID() const { return masterID_; }
    void ponerMasterID(std::optional<int> v);
    const std::optional<int>& masterFijo() const { return masterFijo_; }
    void ponerMasterFijo(std::optional<int> v);
    // The microphone: on/off (a change applies it), level, echo amount and time (seconds),
    // pitch shift (semitones). Every assignment of the last four is copied into the mixer;
    // a number that is not finite is ignored.
    bool micActivo() const { return micActivo_; }
    void ponerMicActivo(bool v);
    double micVolumen() const { return micVolumen_; }
    void ponerMicVolumen(double v);
    double micEco() const { return micEco_; }
    void ponerMicEco(double v);
    double micEcoTiempo() const { return micEcoTiempo_; }
    void ponerMicEcoTiempo(double v);
    double micPitch() const { return micPitch_; }
    void ponerMicPitch(double v);
    // The two master effect slots; every assignment installs and sets their effects.
    const std::array<SlotFX, 2>& fxMaster() const { return fxMaster_; }
    void ponerFxMaster(std::array<SlotFX, 2> v);
    // The effect of each master slot; none for an empty slot or a name the catalogue lacks.
    const std::array<std::shared_ptr<EfectoAudio>, 2>& instanciasMaster() const {
        return instanciasMaster_;
    }
    // The track previewed in the headphones.
    const std::optional<Pista>& previewPista() const { return previewPista_; }
    void ponerPreviewPista(std::optional<Pista> v);

    // The parts, made once and kept for the engine's life.
    const std::array<std::unique_ptr<Deck>, numDecks>& decks() const { return decks_; }
    Deck& deck(int id) const { return *decks_.at(static_cast<size_t>(id)); }
    Biblioteca& biblioteca() const { return *biblioteca_; }
    MezcladorRT& mezclador() const { return *mezclador_; }
    SalidaAudio& salida() const { return *salida_; }
    Grabadora& grabadora() const { return *grabadora_; }
    Medidor& medidor() const { return *medidor_; }
    ControlesMezcla& controles() const { return *controles_; }
    VideoMotor& video() const { return *video_; }
    // Automix, attached by whoever builds the engine (it sits above the engine and drives its
    // decks): ticked after the decks, told of tracks that end, and the maker of the mixer's
    // arrow transitions. Until one is attached the arrows only slide the crossfader.
    void acoplarAutomix(std::unique_ptr<ConductorMezcla> automix);
    ConductorMezcla* conductorMezcla() const { return automix_.get(); }
    Sampler& sampler() const { return *sampler_; }

    // The master controls, through `controles` (their observers run).
    double crossfader() const;
    void ponerCrossfader(double v);
    double crossfaderVideo() const;
    void ponerCrossfaderVideo(double v);
    double maestro() const;
    void ponerMaestro(double v);
    double cueMezcla() const;
    void ponerCueMezcla(double v);
    double cueVolumen() const;
    void ponerCueVolumen(double v);

    // The deck named by masterID.
    Deck* master() const;

    // One engine step; the tick timer calls it every 1/60 s, tests call it themselves.
    void tick();
    // The time step the last tick handed to the decks.
    double ultimoPaso() const { return ultimoPaso_; }
    // Shutdown: ends a running recording (a movie is finished before this returns), saves
    // at once a library change not yet written, stops the audio.
    void detenerTodo();
    // A deck reached the end of its track and stopped.
    void pistaTermino(Deck& deck);

    // Audio routing.
    //
    // Applies the current preferences; `anterior` is the previous record, or null to apply
    // everything (construction).
    void aplicarPrefs(const Preferencias* anterior);
    // Channel gains (fader squared), crossfader sides, headphone cues and the crossfader.
    void aplicarVolumenes();
    // (Re)starts the main output on the preferred device, then the headphones.
    void iniciarAudio();
    // Starts the main output again if it is not running; a failure is ignored.
    void asegurarAudio();
    void aplicarAuriculares();
    // Microphone on or off, on the preferred input device.
    void aplicarMic();
    // Installs and sets the master effects; `anterior` is the previous slot array.
    void aplicarFXMaster(const std::array<SlotFX, 2>& anterior);

    // Master deck selection.
    //
    // Chooses the master, once per tick: a pinned deck with a track; else, among the decks
    // that play audibly with a known tempo, the current master while it is one of them,
    // else the best by score (level × crossfader gain, + 10 while playing), the lower id on
    // a tie. With no candidate the master stays.
    void calcularMaster();
    // The deck that `d` should sync to: the pinned deck, the master, or the best other deck
    // with a track and a tempo; none when there is none.
    Deck* masterPara(const Deck& d) const;
    // The deck is heard in the main mix: playing, fader and crossfader gain above 0.03.
    bool platoAudible(const Deck& d) const;
    // The crossfader gain of the deck at position x (-1 ... 1), the current one by default.
    double gananciaCrossfader(const Deck& d, std::optional<double> x = std::nullopt) const;
    // The deck's tempo changed: when it is the master, the decks in sync follow at once.
    void alCambiarTempo(Deck& d);

    // Crossfader automation.
    //
    // The mixer's arrows: towards a side (-1 left, 1 right), Automix's transition from the
    // first playing deck of the other side to the first loaded deck of that side when both
    // exist, else a slide over the length of such a transition; 0 slides back to the centre
    // over 1.5 s. Decks on the centre take no part.
    void transicion(double hacia);
    // Slides the crossfader from where it is to `a` over max(segundos, 0.05) s.
    void animarCrossfader(double a, double segundos);
    // Sets the crossfader at once; a running slide or cut overrides it at the next tick.
    void cambiarA(double x);
    // Jumps to the other side: to the right from the left half (0 included), else left.
    void cortarCrossfader();
    // While on, the crossfader flips sides 4 (8 when rapido) times a second in step with
    // the wall clock; off leaves it at the full end of the side it is on.
    void autoCorte(bool activo, bool rapido);
    // After a crossfader change from `desde` (with the fader start preference on): starts
    // the stopped, loaded decks with their channel fader up whose crossfader gain has just
    // risen past 0.02, aligning a synced one to its master. Decks 0 and 1; all four in the
    // four-deck layout.
    void faderStart(double desde);

    // Headphone preview and mix recording.
    //
    // Previews the track in the headphones from min(30 s, 30 % of its length) on, once it
    // is decoded in the background (the previous preview plays until then); none stops the
    // preview. A request overtaken by another before its decode ends never plays.
    void escuchaPrevia(std::optional<Pista> pista);
    // With no recording running, starts one of that mode: the master mix into
    // "Mezcla yyyy-MM-dd HH.mm.ss" (.m4a or .wav, per the preferences), or the program
    // video with the master mix into a .mov at the size of the video quality; the name
    // gets " (2)", " (3)"... when a file of that name exists, since no file is ever
    // replaced. With one running, of either mode, stops it. A failure to start ends in
    // `aviso` ("No se pudo grabar: ...") and starts nothing. `formato`, when given, is the
    // audio recording's format in place of the preferences' (which stay as they are).
    void alternarGrabacion(ModoGrabacion modo,
                           std::optional<Grabadora::Formato> formato = std::nullopt);
    // Stops the running recording; does nothing when none runs. The audio file is closed
    // at once; a movie is finished on its writer's queue. Either way, once the file is
    // complete grabacionTerminada() tells its fate: a good file is shown in the file
    // manager, a failed one ends in `aviso` instead.
    void terminarGrabacion();
    // The file of the running recording, else of the last one started; none before.
    const std::optional<std::filesystem::path>& archivoGrabacion() const {
        return archivoGrabacion_;
    }
    // A movie stopped and not finished yet.
    bool terminandoPelicula() const { return !peliculasTerminando_.empty(); }

    // Shows the file or folder selected in the desktop's file manager (through the
    // environment's `mostrarArchivo`). Returns at once.
    void mostrarArchivo(const std::filesystem::path& ruta) const {
        if (mostrarArchivo_) mostrarArchivo_(ruta);
    }

signals:
    void cambio();
    // A recording's file is complete: `correcta` false when the recording failed (the
    // reason is in `aviso`).
    void grabacionTerminada(const QString& ruta, bool correcta);
    void prefsCambiadas();
    void disposicionCambiada();
    void avisoCambiado();

private:
    struct Animacion {
        double desde;
        double hasta;
        double inicio; // monotonic seconds
        double dur;
    };
    struct AutoCorte {
        double objetivo;
        double velocidad; // side changes per second
    };

    void programarTick();
    // The warning shown changed: said to whoever shows it.
    void avisoMostrado();
    // The decoded preview arrived: played when that track is still the one asked for.
    void instalarPreview(const QUuid& id, std::shared_ptr<const FuentePCM> fuente);
    // The movie's writer finished (on the main thread).
    void peliculaTerminada(const GrabadorVideo* escritor, std::optional<QString> fallo);
    // The file a recording ended with, good or failed.
    void grabacionLista(const std::filesystem::path& ruta, std::optional<QString> fallo);
    // The id of the first device with that uid; none when no device has it.
    std::optional<uint32_t> dispositivoPorUid(const QString& uid) const;

    // Declared in the order they are made, so that they go in reverse: the output stops
    // before the mixer and the decks it renders go.
    std::shared_ptr<Reloj> reloj_;
    std::shared_ptr<Ejecutor> principal_;
    std::shared_ptr<Ejecutor> fondo_;
    std::shared_ptr<AlmacenAjustes> almacen_;
    ProveedorAudio* audio_;
    std::filesystem::path carpetaDatos_;

    std::unique_ptr<Biblioteca> biblioteca_;
    std::unique_ptr<Medidor> medidor_;
    std::unique_ptr<ControlesMezcla> controles_;
    Preferencias prefs_;
    Disposicion disposicion_ = Disposicion::vinilo;
    std::array<std::unique_ptr<Deck>, numDecks> decks_;
    std::unique_ptr<MezcladorRT> mezclador_;
    std::unique_ptr<SalidaAudio> salida_;
    std::unique_ptr<Grabadora> grabadora_;
    std::unique_ptr<VideoMotor> video_;
    std::unique_ptr<ConductorMezcla> automix_;
    std::unique_ptr<Sampler> sampler_;

    bool separarAV_ = false;
    TransicionVideo transicionVideo_ = TransicionVideo::blend;
    std::optional<ModoGrabacion> grabando_;
    ColaAvisos avisos_{lecturaAviso};
    std::optional<int> masterID_;
    std::optional<int> masterFijo_;
    std::optional<Pista> previewPista_;
    bool micActivo_ = false;
    double micVolumen_ = 0.8;
    double micEco_ = 0;
    double micEcoTiempo_ = 0.35;
    double micPitch_ = 0;
    std::array<SlotFX, 2> fxMaster_{};
    std::array<std::shared_ptr<EfectoAudio>, 2> instanciasMaster_{};
    ProcesoCarga carga_;

    double ultimoTick_;
    double inicioGrabacion_;
    std::function<void(const std::filesystem::path&)> mostrarArchivo_;
    std::optional<std::filesystem::path> archivoGrabacion_;
    // The movie being recorded, and the stopped ones kept until their writer has finished
    // (going, they finish their file first).
    std::shared_ptr<GrabadorVideo> grabacionVideo_;
    std::vector<std::shared_ptr<GrabadorVideo>> peliculasTerminando_;
    double ultimoPaso_ = 0;
    std::optional<AutoCorte> autoCorte_;
    std::optional<Animacion> animacion_;

    std::unique_ptr<QTimer> temporizador_;
    QElapsedTimer cronometro_;
    qint64 proximoTick_ = 0; // ns on cronometro_
};

} // namespace tarvela
