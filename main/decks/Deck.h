#pragma once

// Main thread: every member. The real-time player rt() is written only inside
// rt().candado.con(), for just the stores; the load's background job touches no member.

#include "analysis/Analisis.h"
#include "analysis/RejillaBeats.h"
#include "audio/DeckRT.h"
#include "decks/MezclaPlato.h"
#include "decks/ModoCarga.h"
#include "decks/RelojPlato.h"
#include "decks/SlotFX.h"
#include "library/Pista.h"
#include "video/SlotVisual.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvela {

class Motor;

// The display text of a length in beats: "2", "1.5", "1/4", "3/4". Defined for positive
// lengths; any other gives "0".
QString formatoBeats(double beats);

// The main-thread model of one deck: the loaded track and its analysis, transport, tempo,
// sync, key, beat grid, cue points, loops and rolls, slicer, vinyl actions, effect slots and
// channel strip. It owns the deck's real-time
// player and copies into it, under its lock, every value the render thread needs; the
// render thread never sees the model.
//
// Published members notify cambio() on every assignment, also of an unchanged value, and
// run their reaction after it. Positions and lengths are seconds; beats are fractional
// indexes along the deck's grid. Failures end in `mensaje`, never as exceptions.
class Deck : public QObject {
    Q_OBJECT

public:
    static constexpr int numCues = 8;
    static constexpr int numFX = 3;
    static constexpr int numInstant = 6;
    static constexpr int numVisuales = 2;
    static constexpr int numFXTransicion = 2;
    static constexpr int numSlices = 8;
    // A track heard this long enters the play history.
    static constexpr double segundosHistorial = 30;

    using Cues = std::array<std::optional<PuntoCue>, numCues>;
    using Loops = std::array<std::optional<LoopGuardado>, numCues>;
    using SlotsFX = std::array<SlotFX, numFX>;
    using SlotsVisuales = std::array<SlotVisual, numVisuales>;

    // Decks 0 and 2 sit on the left of the crossfader, 1 and 3 on the right.
    explicit Deck(int id);
    ~Deck() override;

    const int id;

    DeckRT& rt() const { return *rt_; }
    // The player shared with the real-time mixer, which renders it.
    const std::shared_ptr<DeckRT>& rtCompartido() const { return rt_; }

    // The engine; set by the engine after construction, absent once it is gone. Steps
    // that need it are skipped while it is absent.
    Motor* motor() const;
    void ponerMotor(Motor* m);

    // ---- State (published unless said otherwise) ----

    // The loaded track: the library's copy, kept current by every edit of the deck.
    const std::optional<Pista>& pista() const { return pista_; }
    const std::optional<Analisis>& analisis() const { return analisis_; }
    // Waveform peaks (one byte per 1/100 s) and band levels (four per 1/100 s).
    const std::vector<uint8_t>& picos() const { return picos_; }
    const std::vector<uint8_t>& bandas() const { return bandas_; }
    // A load is being decoded and analysed.
    bool cargando() const { return cargando_; }
    // Follows the player: set by play and pause at once, by the tick when the player stops
    // by itself (brake ramp, track end).
    bool tocando() const { return tocando_; }
    // Playhead shown, written by the tick and by seeks; not published (see reloj()).
    double posicion() const { return posicion_; }
    // Playhead and level for views that redraw every display frame; not published.
    const RelojPlato& reloj() const { return reloj_; }
    double duracion() const { return duracion_; }
    // The deck's last message to the user; none = none.
    const std::optional<QString>& mensaje() const { return mensaje_; }
    void ponerMensaje(std::optional<QString> v);

    // Tempo offset as a fraction (0.08 = 8 % faster). An unchanged value does nothing; a
    // change pushes the tempo and, on a deck that is not the master, ends its sync unless
    // the sync machinery itself made it. A value that is not finite is ignored.
    double pitch() const { return pitch_; }
    void ponerPitch(double v);
    // Range of the pitch control, ± this fraction.
    double rango() const { return rango_; }
    void ponerRango(double v);
    bool sync() const { return sync_; }
    void ponerSync(bool v);
    bool keyLock() const { return keyLock_; }
    void ponerKeyLock(bool v);
    // Key shift in semitones.
    int transponer() const { return transponer_; }
    void ponerTransponer(int v);
    // Temporary speed offset of the bend controls, added to the rate by the player. A value
    // that is not finite is ignored.
    double bend() const { return bend_; }
    void ponerBend(double v);

    // The main cue point and the eight hot cues (none = empty slot).
    double cue() const { return cue_; }
    void ponerCue(double v);
    const Cues& cues() const { return cues_; }
    void ponerCues(const Cues& v);
    const Loops& loops() const { return loops_; }
    void ponerLoops(const Loops& v);

    // Copies of the player's loop, refreshed by the tick.
    bool loopActivo() const { return loopActivo_; }
    void ponerLoopActivo(bool v);
    double loopIni() const { return loopIni_; }
    void ponerLoopIni(double v);
    double loopFin() const { return loopFin_; }
    void ponerLoopFin(double v);
    // Loop length in beats.
    double loopBeats() const { return loopBeats_; }
    void ponerLoopBeats(double v);
    // Slip mode; switching it off returns the playhead to where the track kept running.
    bool slip() const { return slip_; }
    void ponerSlip(bool v);
    bool reverse() const { return reverse_; }
    void ponerReverse(bool v);
    // Beat-jump size in beats.
    double saltoBeats() const { return saltoBeats_; }
    void ponerSaltoBeats(double v);
    // Slicer mode: switching it on places its region around the playhead.
    bool slicer() const { return slicer_; }
    void ponerSlicer(bool v);
    // Slicer region length in beats; every assignment places the region again.
    double slicerBeats() const { return slicerBeats_; }
    void ponerSlicerBeats(double v);
    bool slicerLoop() const { return slicerLoop_; }
    void ponerSlicerLoop(bool v);
    double slicerInicio() const { return slicerInicio_; }
    void ponerSlicerInicio(double v);
    // The slice pad held; none = none.
    const std::optional<int>& sliceActivo() const { return sliceActivo_; }
    void ponerSliceActivo(std::optional<int> v);
    // The cue editor of the deck view is open (view state only).
    bool editandoCues() const { return editandoCues_; }
    void ponerEditandoCues(bool v);

    // The channel strip, and its members passed through (their reactions run).
    MezclaPlato& mezcla() const { return *mezcla_; }
    double gananciaDB() const { return mezcla_->gananciaDB(); }
    void ponerGananciaDB(double v) { mezcla_->ponerGananciaDB(v); }
    double bajos() const { return mezcla_->bajos(); }
    void ponerBajos(double v) { mezcla_->ponerBajos(v); }
    double medios() const { return mezcla_->medios(); }
    void ponerMedios(double v) { mezcla_->ponerMedios(v); }
    double agudos() const { return mezcla_->agudos(); }
    void ponerAgudos(double v) { mezcla_->ponerAgudos(v); }
    bool killBajos() const { return mezcla_->killBajos(); }
    void ponerKillBajos(bool v) { mezcla_->ponerKillBajos(v); }
    bool killMedios() const { return mezcla_->killMedios(); }
    void ponerKillMedios(bool v) { mezcla_->ponerKillMedios(v); }
    bool killAgudos() const { return mezcla_->killAgudos(); }
    void ponerKillAgudos(bool v) { mezcla_->ponerKillAgudos(v); }
    double filtro() const { return mezcla_->filtro(); }
    void ponerFiltro(double v) { mezcla_->ponerFiltro(v); }
    double volumen() const { return mezcla_->volumen(); }
    void ponerVolumen(double v) { mezcla_->ponerVolumen(v); }
    double pan() const { return mezcla_->pan(); }
    void ponerPan(double v) { mezcla_->ponerPan(v); }
    bool cueAuriculares() const { return mezcla_->cueAuriculares(); }
    void ponerCueAuriculares(bool v) { mezcla_->ponerCueAuriculares(v); }
    AsignacionCrossfader asignacion() const { return mezcla_->asignacion(); }
    void ponerAsignacion(AsignacionCrossfader v) { mezcla_->ponerAsignacion(v); }

    // The three effect slots. Every assignment installs the effect of a slot whose name
    // changed (a fresh object, made here) and sends every slot's switch, mix and control to
    // its effect; a name the catalogue lacks leaves the slot silent.
    const SlotsFX& fx() const { return fx_; }
    void ponerFx(const SlotsFX& v);
    void ponerSlotFX(int i, const SlotFX& v);
    // Which of the six instant effects are held.
    const std::array<bool, numInstant>& instantActivo() const { return instantActivo_; }
    // The two visual slots the video engine applies to the deck's clip; no reaction.
    const SlotsVisuales& visuales() const { return visuales_; }
    void ponerVisuales(const SlotsVisuales& v);

    // Output level for the meters, written by the tick; not published (see reloj()).
    float nivel() const { return nivel_; }
    // The deck's clip; none = audio only. A real change tells the engine's observers.
    const std::optional<QUrl>& videoURL() const { return videoURL_; }
    void ponerVideoURL(std::optional<QUrl> v);

    // ---- Derived values (computed at every read) ----

    // The deck number shown to the user, id + 1.
    QString numero() const;
    // This deck is the engine's master.
    bool esMaster() const;
    // The track's octave setting, 0 without one.
    int octava() const;
    // Native tempo: the track's manual tempo as stored, else the analysed tempo × 2^octava;
    // 0 when no tempo is known.
    double bpm() const;
    // The track's manual first beat, else the analysis', else 0.
    double primerBeat() const;
    // 1 + pitch.
    double velocidad() const { return 1 + pitch_; }
    // bpm × (1 + pitch); a held bend is left out.
    double bpmActual() const { return bpm() * (1 + pitch_); }
    // Seconds per beat at the native tempo; 0.5 (120 beats a minute) without a tempo.
    double duracionBeat() const;
    // Seconds left, never below 0.
    double restante() const;
    // The detected tonic 0 … 11, when found with confidence 0.1 or more.
    std::optional<int> tonica() const;
    // The key shown after transposition, in the notation of the preferences.
    std::optional<QString> tonoActual() const;
    // Fractional beat index at the playhead.
    double beat() const { return beatEn(posicion_); }
    // Fractional beat index at a time, along the grid (the straight grid from primerBeat and
    // bpm when the track has none).
    double beatEn(double t) const;
    // Time of a fractional beat index; the inverse of beatEn.
    double tiempoDe(double b) const;
    // The time n beats (either sign) after t, along the grid.
    double mover(double t, double beats) const { return tiempoDe(beatEn(t) + beats); }
    // The beat grid of the loaded analysis; none = the straight grid.
    const std::optional<RejillaBeats>& rejilla() const { return rejilla_; }
    // The picture effect asked for by the first slot that is on and holds an audio effect
    // named after one ("Echo AV" ...).
    std::optional<EfectoVisual> efectoAV() const;

    // ---- Loading ----

    // Loads a track (see ModoCarga). Returns at once: a deck that plays audibly while the
    // preferences protect it refuses with a message; otherwise the deck stops and shows the
    // new track at once, and decoding and analysis run in the background. `alListo` runs on
    // the main thread after this very load is installed, and never otherwise. Only the
    // newest audio load of a deck installs; a failed one leaves the deck empty with its
    // message.
    void cargar(const Pista& pista, ModoCarga modo = ModoCarga::todo,
                std::function<void()> alListo = {});
    // A load now would be refused: the deck plays audibly while the preferences protect it.
    bool protegido() const;
    // Counts the deck's audio loads and ejects: the same value, the same track on the deck.
    uint64_t carga() const { return cargaID_; }
    // Puts the strip's trim, equaliser, kills, filter and pan back to neutral.
    void reiniciarControles();

    // ---- Transport and cue points ----

    // Starts playback (with the track loaded and not loading); starts the output if needed.
    void reproducir();
    // Stops playback, with the player's brake ramp when frenar is set.
    void pausar(bool frenar);
    void alternar();
    // Seeks to t, clamped to the track; a target outside a running loop ends the loop. A
    // target that is not finite is ignored.
    void buscar(double t);
    // Empties the deck; the cue arrays stay until the next load. Its message goes, and its
    // channel no longer shows an auto gain.
    void expulsar();
    // Loads the other deck's track here, then takes its pitch, its position (plus what it
    // moved during the load) and its play state.
    void duplicar(Deck& otro);
    // The position heard now, exactly, in seconds.
    double posicionAhora() const;
    // Frames the output has taken from this deck so far. The heard position is traced from
    // the last block rendered; two readings of this around two positions tell whether both
    // were traced from the same block.
    int64_t cuadrosSalida() const;
    // t snapped to the nearest beat, when a tempo is known and either `siempre` or the
    // loop-quantise preference is on.
    double cuantizar(double t, bool siempre = false) const;
    // Main cue here (quantised).
    void cueSet();
    // The CUE button: pressed, it plays from the cue; released, a deck that was stopped goes
    // back to the cue and stops. With slipForzado the release returns to where the track
    // would have been.
    void cueJump(bool presionado, bool slipForzado = false);
    // Hot cues 0 … 7; any other index is ignored. A press on an empty slot sets it.
    void hotCue(int i);
    void fijarHotCue(int i);
    void borrarHotCue(int i);
    void renombrarCue(int i, const QString& nombre);
    void colorCue(int i, int color);
    void borrarTodosLosCues();
    // Loops `loopBeats` from hot cue i; an empty slot is set instead.
    void cueLoop(int i);

    // ---- Loops, rolls, slicer and beat jumps ----
    //
    // Lengths are beats along the deck's grid, so that loops stay on the beat also where
    // the tempo varies. Every operation ends with the published loop copies refreshed.

    // A loop of n beats from t; one that would run past the track end is pushed back to end
    // there.
    void ponerLoop(double desde, double beats);
    // Where a loop of n beats asked for at t starts: snapped back to the last beat (or
    // step of n, when shorter), unless the next one is less than 1/8 of a step ahead.
    // Only with a tempo and the loop-quantise preference.
    double inicioDeLoop(double t, double beats) const;
    // Toggles a loop of n beats (none = loopBeats) at the playhead; with a loop running, a
    // new length keeps its start and the same length ends it.
    void autoLoop(std::optional<double> beats = std::nullopt);
    void loopOff();
    // Halve (down to 1/32 beat) and double (up to 64) the length, of the running loop too.
    void loopMitad();
    void loopDoble();
    // Manual loop points: in arms a start; out loops from it (or from four beats back) to
    // the heard position and jumps to the start.
    void loopIn();
    void loopOut();
    // Sets the last loop again and jumps to its start.
    void reloop();
    // Hold-to-roll: a loop of n beats with slip underneath; the release resumes where the
    // track would have been and puts back the loop that ran before.
    void bounce(double beats, bool presionado);
    // The XY loop pad: x chooses the roll (1/16 … 1 beat), y the filter; the release puts
    // the filter back to the centre. A coordinate that is not finite is ignored.
    void padLoop(double x, double y, bool presionado);
    // Saved loops 0 … 7, stored in the track; any other index is ignored.
    void guardarLoop(int i);
    void activarLoop(int i);
    void borrarLoop(int i);
    // Beat jump by n × saltoBeats; a running loop moves along with the playhead.
    void saltar(double n);
    // Slicer pad 0 … 7: plays its eighth of the region with slip underneath while held.
    void slice(int i, bool presionado);

    // ---- Tempo, sync, key and beat grid ----

    // Hold-to-bend: ±4 % on top of the pitch while held.
    void pitchBend(double d, bool presionado);
    // Sync off, pitch 0.
    void resetTempo();
    // The SYNC button: one press matches the tempo of the deck to follow (or ends sync);
    // two within 0.45 s also align the beat.
    void toqueSync();
    // Matches the other deck's tempo (or its half or double, whichever is nearest to this
    // deck's own), widening the pitch range if needed, and turns sync on.
    void sincronizarTempo(Deck& otro);
    // Moves this deck by the shortest way to the other deck's beat phase. Holds both
    // players' locks: the other's first.
    void alinearBeats(Deck& otro);
    // Keeps a deck in sync on the master's tempo; called every engine tick.
    void seguirMaster(Deck& master);
    // Transposes to the key of the deck to follow and turns key lock on.
    void matchKey();
    // Tap tempo: from the fourth tap of a series, the tempo and a beat at the heard
    // position are set as the track's.
    void tap();
    // The track's manual tempo, within (20, 300).
    void fijarBPM(double bpm);
    // The track's manual first beat, reduced into the first beat period.
    void fijarRejilla(double t);
    void fijarInicioRejilla();
    // Moves the grid by that many milliseconds.
    void moverRejilla(double ms);
    void mitadBPM();
    void dobleBPM();
    // Back to the analysed tempo, grid and octave.
    void restaurarRejilla();

    // ---- Vinyl actions ----

    void alternarReverse();
    // Plays backwards while held; the release resumes where the track would have been.
    void censor(bool presionado);
    // A 1.2 s brake to standstill.
    void brake();
    void backspin();
    void forwardspin();
    // Scratching: the platter held still, then moved at a signed speed (1 = normal forward,
    // limited to ±12); the end leaves the deck playing or stopped as it was at the start.
    void empezarScratch();
    void moverScratch(double v);
    void terminarScratch();

    // ---- Effects ----

    // Holds (presionado) or releases instant effect i (0 … 5); any other index is ignored.
    void instant(int i, bool presionado);
    // The XY effect pad on the first slot: x the control, y the mix; the first press on an
    // empty slot puts "Echo" there, the release switches it off.
    void padFX(double x, double y, bool presionado);

    // The two transition-effect slots of the player, for timed transitions. The effect is
    // made here with mix 0, the control given and switched on, then swapped in; an unknown
    // name changes nothing. Answers whether it was installed.
    bool ponerEfectoTransicion(int i, std::string_view nombre, double parametro);
    // Mix and switch of the effect in slot i; an empty slot is left alone.
    void ajustarEfectoTransicion(int i, double mezcla, bool activo);
    // Switches off every transition effect, keeping the objects.
    void apagarEfectosTransicion();
    // Empties both slots; the effects are released here, never by the render thread.
    void vaciarEfectosTransicion();
    // The effects in the transition slots now, held weakly, to recognise them later.
    std::array<std::weak_ptr<EfectoAudio>, numFXTransicion> efectosTransicion() const;
    // Empties each slot that still holds the effect given for it: one put there since stays.
    // What is emptied is released here.
    void vaciarEfectosTransicion(
        const std::array<std::weak_ptr<EfectoAudio>, numFXTransicion>& siSiguen);

    // ---- Mixer strip ----

    // Pushes trim (with the automatic gain), equaliser and effect placement into the
    // player; republishes the automatic gain later on the main queue when it changed.
    void aplicarMezcla();
    // The channel fader moved from `anterior`: re-applies the mixer volumes and runs the
    // channel fader start.
    void alCambiarVolumenPublico(double anterior);

    // ---- Engine step ----

    // One engine step of dt seconds (at most 0.1): follows the player's position, play
    // state, level and loop, reports a track end once, moves the slicer region and counts
    // heard time toward the play history.
    void tick(double dt);

signals:
    void cambio();
    // The playhead or the level of reloj() moved: what the views that draw them redraw on.
    // Sent only on a move, never while the deck rests.
    void relojMovido();

private:
    template <class T> void publicar(T& campo, T valor) {
        campo = std::move(valor);
        emit cambio();
    }
    void ponerPista(std::optional<Pista> v);
    void ponerAnalisis(std::optional<Analisis> v);
    void ponerPicos(std::vector<uint8_t> v);
    void ponerBandas(std::vector<uint8_t> v);
    void ponerCargando(bool v);
    void ponerTocando(bool v);
    void ponerPosicion(double v);
    void ponerDuracion(double v);
    void ponerNivel(float v);

    // Pushes pitch and bend to the player and tells the video engine and the engine.
    void aplicarTempo();
    // Rebuilds the grid from the analysis and the track's settings.
    void actualizarRejilla();
    // Places the slicer region on the grid around the playhead.
    void fijarRegionSlicer();
    // The published loop copies follow the player's loop.
    void leerLoop();
    // Applies an edit to the loaded track and, when the library holds it, to the library;
    // nothing while a load runs.
    void guardarEnPista(const std::function<void(Pista&)>& cambio);
    void guardarCues();
    void guardarLoops();
    // Monotonic seconds: the engine's clock, the system's without an engine.
    double ahora() const;
    // The pitch that brings this deck to the other deck's tempo, its half or its double.
    double pitchPara(const Deck& otro) const;
    // Installs and sets the slots' effects; `anterior` is the previous slot array.
    void aplicarFX(const SlotsFX& anterior);
    void ponerInstantActivo(int i, bool v);
    // Halves (d < 0) or doubles the counted tempo: the manual tempo, else the octave.
    void cambiarOctava(int d);

    // The end of a load's background job, on the main thread.
    void terminarCarga(uint64_t token, std::shared_ptr<const FuentePCM> fuente, Analisis analisis,
                       const Pista& pista, const std::function<void()>& alListo);
    // The load failed: the deck is left empty with the reason, and nothing of that load
    // stays (the clip it brought included).
    void fallarCarga(uint64_t token, const Pista& pista, ModoCarga modo, const QString& razon);
    void instalar(std::shared_ptr<const FuentePCM> fuente, Analisis analisis, const Pista& pista);

    const std::shared_ptr<DeckRT> rt_;
    QPointer<Motor> motor_;
    const std::unique_ptr<MezclaPlato> mezcla_;

    std::optional<Pista> pista_;
    std::optional<Analisis> analisis_;
    std::vector<uint8_t> picos_;
    std::vector<uint8_t> bandas_;
    bool cargando_ = false;
    bool tocando_ = false;
    double posicion_ = 0;
    RelojPlato reloj_;
    double duracion_ = 0;
    std::optional<QString> mensaje_;
    double pitch_ = 0;
    double rango_ = 0.08;
    bool sync_ = false;
    bool keyLock_ = true;
    int transponer_ = 0;
    double bend_ = 0;
    double cue_ = 0;
    Cues cues_{};
    Loops loops_{};
    bool loopActivo_ = false;
    double loopIni_ = 0;
    double loopFin_ = 0;
    double loopBeats_ = 4;
    bool slip_ = false;
    bool reverse_ = false;
    double saltoBeats_ = 4;
    bool slicer_ = false;
    double slicerBeats_ = 8;
    bool slicerLoop_ = false;
    double slicerInicio_ = 0;
    std::optional<int> sliceActivo_;
    bool editandoCues_ = false;
    SlotsFX fx_{};
    std::array<bool, numInstant> instantActivo_{};
    SlotsVisuales visuales_{};
    float nivel_ = 0;
    std::optional<QUrl> videoURL_;
    // The effect of each slot (none for an empty slot or an unknown name), shared with the
    // player's fx; the instant effects, made once, shared with its instant chain.
    std::array<std::shared_ptr<EfectoAudio>, numFX> instanciasFX_{};
    std::vector<std::shared_ptr<EfectoAudio>> instanciasInstant_;

    // True only while the sync machinery assigns the pitch.
    bool cambioPorSync_ = false;
    // Counts audio loads; a load installs only while it still holds the newest count.
    uint64_t cargaID_ = 0;
    bool registradoEnHistorial_ = false;
    double tiempoSonando_ = 0;
    bool cueJumpTocabaAntes_ = false;
    bool cueJumpPresionado_ = false;
    // Tap times (monotonic seconds), the last eight of the series.
    std::vector<double> taps_;
    double ultimoToqueSync_ = -std::numeric_limits<double>::infinity();
    // Start and end of the last loop set, for reloop.
    std::optional<std::pair<double, double>> ultimoLoopGuardado_;
    bool estabaTocandoScratch_ = false;
    bool bounceActivo_ = false;
    struct LoopPrevio {
        bool activo;
        double ini;
        double fin;
    };
    std::optional<LoopPrevio> loopAntesDeBounce_;
    std::optional<RejillaBeats> rejilla_;
    // A pending manual loop-in point.
    std::optional<double> loopInManual_;
};

} // namespace tarvela
