#pragma once

// Plain arithmetic, any thread.

namespace tarvela {

// The measures by which the engine self-test judges tempo and beat alignment.

// The fractional part of a beat number: x minus the largest whole number not above it.
double fraccion(double x);
// A phase difference brought into [−0.5, 0.5].
double envolverFase(double d);

// The tempo check after a double SYNC press: passes when deck A has no tempo, or when the
// ratio of B's to A's current tempo is 1, 2 or 1/2 (within 0.002, 0.004 and 0.002).
bool tempoSincronizado(double bpmA, double bpmActualA, double bpmActualB);

// The beat alignment of two decks from the fractional parts of their heard beats and their
// heard beat periods (seconds).
struct DesfaseBeats {
    double ms; // the distance of B's beat from A's, in milliseconds of B's period
    bool pasa; // below 8 ms, or B's period more than 1.5 times A's (not comparable)
};
DesfaseBeats desfaseBeats(double fraccionA, double fraccionB, double periodoA, double periodoB);

// Milliseconds from beat number b to the nearest whole beat, at the tempo given.
double msHastaLinea(double b, double bpm);

} // namespace tarvela
