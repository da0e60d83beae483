#pragma once

// Main thread. The deck's player is written only inside its lock.

#include "audio/DeckRT.h"

#include <QObject>
#include <QPointer>

namespace tarvela {

class Deck;

// One deck's channel strip: input trim, three-band equaliser with kills, filter, channel
// fader, pan, headphone cue and crossfader side, and the automatic gain last applied. Every
// assignment, also of the value it already has, pushes its effect at once: trim and
// equaliser through the deck (Deck::aplicarMezcla), filter and pan into the deck's player,
// fader, cue and side into the master mixer (Motor::aplicarVolumenes). Without its deck
// (or the deck's engine, for the mixer's three) an assignment only publishes.
//
// A number that is not finite is ignored: it would reach the render thread's arithmetic.
class MezclaPlato : public QObject {
    Q_OBJECT

public:
    Deck* deck() const;
    void ponerDeck(Deck* d);

    // dB; the mixer's knob gives knob × 12, the shortcuts step by 1 within −12 … +12.
    double gananciaDB() const { return gananciaDB_; }
    void ponerGananciaDB(double v);
    // Equaliser knobs, −1 (−24 dB) … 0 (flat) … +1 (+6 dB).
    double bajos() const { return bajos_; }
    void ponerBajos(double v);
    double medios() const { return medios_; }
    void ponerMedios(double v);
    double agudos() const { return agudos_; }
    void ponerAgudos(double v);
    bool killBajos() const { return killBajos_; }
    void ponerKillBajos(bool v);
    bool killMedios() const { return killMedios_; }
    void ponerKillMedios(bool v);
    bool killAgudos() const { return killAgudos_; }
    void ponerKillAgudos(bool v);
    // −1 low-pass … 0 off … +1 high-pass.
    double filtro() const { return filtro_; }
    void ponerFiltro(double v);
    // Channel fader position 0 … 1; the mixer receives its square. Moving it up from below
    // 0.03 may start the deck (channel fader start).
    double volumen() const { return volumen_; }
    void ponerVolumen(double v);
    // The automatic gain in force, written only by Deck::aplicarMezcla.
    double autoGainDB() const { return autoGainDB_; }
    void ponerAutoGainDB(double v);
    bool autoGainActivo() const { return autoGainActivo_; }
    void ponerAutoGainActivo(bool v);
    double pan() const { return pan_; }
    void ponerPan(double v);
    bool cueAuriculares() const { return cueAuriculares_; }
    void ponerCueAuriculares(bool v);
    AsignacionCrossfader asignacion() const { return asignacion_; }
    void ponerAsignacion(AsignacionCrossfader v);

signals:
    void cambio();

private:
    // Trim, equaliser or kills changed.
    void alCambiarTono();
    void alCambiarMezclador();

    QPointer<Deck> deck_;
    double gananciaDB_ = 0;
    double bajos_ = 0;
    double medios_ = 0;
    double agudos_ = 0;
    bool killBajos_ = false;
    bool killMedios_ = false;
    bool killAgudos_ = false;
    double filtro_ = 0;
    double volumen_ = 0.85;
    double autoGainDB_ = 0;
    bool autoGainActivo_ = false;
    double pan_ = 0;
    bool cueAuriculares_ = false;
    AsignacionCrossfader asignacion_ = AsignacionCrossfader::izquierda;
};

} // namespace tarvela
