#pragma once

// Main thread. The real-time player rt() is written only inside rt().candado.con().

#include "audio/DeckRT.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace tarvela {

class Motor;

// The main-thread model of one deck. It owns the deck's real-time player and copies into
// it, under its lock, every value the render thread needs; the render thread never sees
// the model.
//
// For now it holds the deck's identity, its player and the engine it belongs to, with the
// values the engine reads at their initial state (stopped, out of sync, no tempo, the
// channel strip as new).
class Deck : public QObject {
    Q_OBJECT

public:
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

    // One engine step of dt seconds (at most 0.1).
    void tick(double dt);

    bool tocando() const { return false; }
    bool sync() const { return false; }
    // Tempo heard now, beats per minute; 0 without a tempo.
    double bpmActual() const { return 0; }
    // Fractional beat index at the playhead.
    double beat() const { return 0; }
    // Follows the master deck's tempo while in sync.
    void seguirMaster(Deck& master);

    // Range of the pitch control, ± this fraction.
    double rango() const { return rango_; }
    void ponerRango(double v);

    // The channel strip as the mixer sees it: fader position, crossfader side, headphone cue.
    double volumen() const { return 0.85; }
    AsignacionCrossfader asignacion() const { return asignacion_; }
    bool cueAuriculares() const { return false; }
    // Pushes trim, equaliser and effect placement into the player.
    void aplicarMezcla();

    // Stops playback, with the player's brake ramp when frenar is set.
    void pausar(bool frenar);

signals:
    void cambio();

private:
    const std::shared_ptr<DeckRT> rt_;
    QPointer<Motor> motor_;
    double rango_ = 0.08;
    AsignacionCrossfader asignacion_;
};

} // namespace tarvela
