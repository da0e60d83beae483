#pragma once

// Main thread: every member. The decks' transition-effect slots are written through the
// deck, inside its player's lock.

#include "decks/ConductorMezcla.h"
#include "decks/Preferencias.h"
#include "library/Pista.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvela {

class Deck;
class EfectoAudio;
class Motor;

// The automatic DJ. While it is on it keeps music going on decks 0 and 1 (never 2 and 3):
// one plays, the next track from the queue, the library's current list or the whole library
// waits on the other, loaded well before it is needed, and at the playing track's mix point
// a timed transition hands over to it; then the roles swap. The transitions (crossfader
// curve, deck actions and effects of a style, tempo matched or glided) also serve the
// mixer's arrows while Automix is off.
//
// Whoever builds the engine attaches one (acoplarAutomix); the engine then owns it, ticks it
// every engine step and tells it when a deck's track ends.
// Settings are read from the engine's preferences at every use. Published members notify
// cambio() on every assignment.
class Automix : public QObject, public ConductorMezcla {
    Q_OBJECT

public:
    // How the incoming deck's tempo meets the outgoing one's heard tempo.
    struct Encaje {
        // Applied to the incoming deck's native tempo: 0.5, 1 or 2.
        double octava = 1;
        // Within 12 % once the octave is applied.
        bool compatibles = false;
    };

    // Seconds after a transition ends before its effects are released.
    static constexpr double retiroEfectos = 4.0;

    // A uniform choice of an index in [0, n), n > 0.
    using Azar = std::function<size_t(size_t n)>;

    // The engine owns Automix and outlives it.
    explicit Automix(Motor& motor);
    ~Automix() override;

    Motor& motor() const { return motor_; }

    // ---- Published state ----

    // Switched on. A change starts (true) or stops (false) Automix; the same value does
    // nothing. Stopping finishes a running transition at once and forgets the next track;
    // the decks otherwise keep playing as they are.
    bool activo() const { return activo_; }
    void ponerActivo(bool v);
    // A transition runs (started by Automix or by the mixer's arrows).
    bool transicionando() const { return transicionando_; }
    // Its progress, 0 … 1.
    double progreso() const { return progreso_; }
    // The track adopted or being prepared as the next one.
    const std::optional<Pista>& siguiente() const { return siguiente_; }
    // The track that comes next as far as it can be known now: the one adopted or being
    // prepared; else the idle deck's when it would be mixed into; else the choice after the
    // sounding deck's track (with nothing sounding: what switching on starts with). None in
    // shuffle mode or without a candidate: it is chosen near the end.
    std::optional<Pista> prevista() const;
    // The style of the running transition, resolved (never automatica or aleatoria).
    const std::optional<TransicionAutomix>& estiloActual() const { return estiloActual_; }

    // ---- Operations ----

    // One step; the engine calls it every tick, whether Automix is on or not.
    void tick() override;
    // The deck reached the end of its track and stopped: with Automix on and no transition
    // running, the other deck (deck 0 for decks 2 and 3) starts where it stands and the
    // crossfader jumps to its side, unless its track may not come in (see adelantar).
    void pistaTermino(Deck& deck) override;
    // Mix now: the first playing deck of 0 and 1 hands over to the other at once, after
    // loading the next track into it when it is empty or holds a track that may not come in
    // (one a transition mixed out; with a queue, one not of the queue), or once its running
    // load ends.
    void adelantar();
    // Wall-clock seconds until the heard deck reaches its mix point, never below 0; none
    // while off, while a transition runs, or with neither deck 0 nor 1 playing.
    std::optional<double> faltaParaMezcla() const;
    // The sounding deck: of decks 0 and 1, the playing one that the crossfader lets through
    // most, deck 0 on equal gains; none while neither plays. The Automix views show it as the
    // deck that sounds now.
    Deck* audible() const;
    // Length in wall-clock seconds of a transition out of the deck (none: no deck).
    double duracionTransicion(const Deck* deck) const override;
    // Track time at which a transition out of the deck starts.
    double inicioMezcla(const Deck& deck) const;
    // Starts a transition from `saliente` to `entrante`, ending a running one first (its
    // crossfader lands on its target and its outgoing deck pauses). The arrows pass
    // manual = true; the transition is the same, but only a track Automix mixed out itself
    // is never mixed back in.
    void transicionar(Deck& saliente, Deck& entrante, bool manual) override;

    // ---- Track choice and mix points ----

    // The queue's tracks in order (ids the library lacks left out), else the library's
    // current list, else every track.
    std::vector<Pista> fuente() const;
    // The next track after `actual`: among the source's tracks longer than 20 s, the one
    // after the first with actual's id (wrapping), else the first; at random in shuffle
    // mode, avoiding actual unless it is the only one. Tracks whose preload failed are left
    // out until Automix is switched on again. None without a candidate.
    std::optional<Pista> proxima(const std::optional<Pista>& actual) const;
    // Where Automix starts and ends the deck's track, in track seconds.
    double inicio(const Deck& deck) const;
    double fin(const Deck& deck) const;

    // The octave and compatibility of an incoming native tempo against the outgoing deck's
    // native and heard tempos. Without a tempo on either side: octave 1, incompatible.
    static Encaje encaje(double bpmSaliente, double bpmSalienteOido, double bpmEntrante);

    // The random source of shuffle and of the random style. Default: the system's.
    void ponerAzar(Azar azar);

signals:
    void cambio();

private:
    // One-shot actions of a transition, done once each.
    enum Accion : uint8_t {
        cambioGraves = 1 << 0,
        eco = 1 << 1,
        ecoCorte = 1 << 2,
        freno = 1 << 3,
        rev = 1 << 4,
        spin = 1 << 5,
    };

    struct Transicion {
        Deck* saliente;
        Deck* entrante;
        TransicionAutomix estilo;
        double inicio; // monotonic seconds
        double duracion;
        double cfDesde;
        double cfHasta;
        double bpmSaliente;
        double bpmEntranteNativo;
        double octava;
        bool morph;
        uint8_t hecho; // Accion flags
    };

    // A load into the idle deck that Automix started and that has not completed.
    struct Precarga {
        Deck* deck;
        QUuid id;
    };

    // The load a transition mixed out, on its deck (Deck::carga).
    struct Salida {
        const Deck* deck;
        uint64_t carga;
    };

    // The transition effects of a deck, to be released later if nothing replaced them.
    struct Retiro {
        Deck* deck;
        double vence; // monotonic seconds
        std::array<std::weak_ptr<EfectoAudio>, 2> efectos;
    };

    void ponerTransicionando(bool v);
    void ponerProgreso(double v);
    void ponerSiguiente(std::optional<Pista> v);
    void ponerEstiloActual(std::optional<TransicionAutomix> v);

    void empezar();
    void detener();
    void irAlInicio(Deck& d);
    // The idle deck holds a track to mix into next.
    bool usable(const Deck& s, const Deck& o) const;
    // The idle deck's track may come in at all: never one a transition mixed out (still on
    // that load), and with a queue only a track of the queue or Automix's own preload.
    bool admitida(const Deck& o) const;
    void precargar(Deck& o, const Pista& p);
    // A preload that ended without completing: refused, failed, replaced or ejected.
    void revisarPrecarga();
    void avanzar(Transicion& t);
    void terminar(const Transicion& t);
    void quitarExtra(Deck& d);
    void retirarVencidos();

    Motor& motor_;
    Azar azar_;

    bool activo_ = false;
    bool transicionando_ = false;
    double progreso_ = 0;
    std::optional<Pista> siguiente_;
    std::optional<TransicionAutomix> estiloActual_;

    std::optional<Transicion> t_;
    bool preparando_ = false;
    std::optional<Precarga> precarga_;
    // The track Automix's own completed preload left on the idle deck for the deck playing
    // now: adopted even when it is the same track, or short, and never loaded again.
    std::optional<Precarga> preparado_;
    // The outgoing load of the last transition Automix made itself: never mixed back in.
    std::optional<Salida> salida_;
    // Tracks whose preload was refused or failed.
    QSet<QUuid> descartadas_;
    // The choice after a track (its id; none: the first), kept until the library or the
    // discarded tracks change: the library's current list is rebuilt and sorted at each look.
    mutable std::optional<std::pair<std::optional<QUuid>, std::optional<Pista>>> prevista_;
    // After the tick found no next track, when it may look again (monotonic seconds).
    double buscarDeNuevo_ = 0;
    // A mix-now waiting for the other deck's load to end.
    std::optional<std::pair<Deck*, Deck*>> mezclaPendiente_;
    std::vector<Retiro> retiros_;
};

// Makes Automix for the engine and attaches it there (the engine owns it from then on).
Automix& acoplarAutomix(Motor& motor);
// The Automix attached to the engine.
Automix& automixDe(const Motor& motor);

} // namespace tarvela
