#pragma once

// Main thread only.

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace tarvela {

class Deck;
class Motor;
struct Preferencias;
class Resultados;

// "--prueba <pista A> <pista B>": an end-to-end test of the engine with two real tracks, on
// a real engine without a window. Prints one line per check and a summary; returns 0 when
// every check passed, 1 when one failed and 2 (after the usage line) with fewer than two
// paths. Further arguments are ignored.
int pruebaMotor(const QStringList& argumentos, std::FILE* salida = stdout);

inline constexpr const char* usoPruebaMotor = "Uso: --prueba <pista A> <pista B>";

// The checks, in the order they run; each starts from the state the previous one left.
class PruebaMotor {
public:
    PruebaMotor(Motor& motor, Resultados& resultados);

    void ejecutar(const QString& pistaA, const QString& pistaB);

private:
    // Output running, both tracks loaded.
    void arranque(const QString& pistaA, const QString& pistaB);
    // Deck A alone: play, meter, pitch, seek, loops, cue, hot cues, bounce, slicer.
    void transporte();
    void loops();
    void cues();
    void rollos();
    // The two decks together: tempo and beat sync, strip and effects, fader start, the
    // arrow transition, Automix, a loop from off the beat and the Morph mix.
    void sincronia();
    // The kicks of both decks, recorded one deck at a time, against deck A's grid.
    void bombosGrabados();
    void efectos();
    void crossfader();
    void automix();
    void morph();
    // Vinyl actions, a sampler pad, and recording audio and video.
    void vinilo();
    void sampler();
    void grabacionAudio();
    void grabacionVideo();
    void final();

    // The preferences with one change applied (and saved, as a user's change would be).
    void cambiarPrefs(const std::function<void(Preferencias&)>& cambio);
    // The fractional beat number the deck plays at the output now.
    static double beatOido(const Deck& deck);

    Motor& m_;
    Resultados& r_;
    Deck& a_;
    Deck& b_;
};

} // namespace tarvela
