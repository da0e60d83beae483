#include "selftest/MedidasPrueba.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

double fraccion(double x) {
    return x - std::floor(x);
}

double envolverFase(double d) {
    if (d > 0.5) d -= 1;
    if (d < -0.5) d += 1;
    return d;
}

bool tempoSincronizado(double bpmA, double bpmActualA, double bpmActualB) {
    if (bpmA == 0) return true;
    const double r = bpmActualB / std::max(bpmActualA, 1.0);
    return std::abs(r - 1) < 0.002 || std::abs(r - 2) < 0.004 || std::abs(r - 0.5) < 0.002;
}

DesfaseBeats desfaseBeats(double fA, double fB, double periodoA, double periodoB) {
    const double q = periodoB / periodoA;
    // B beats a whole number of times per beat of A: compare with that subdivision of A.
    if (q < 0.75) fA = fraccion(fA * std::round(1 / q));
    const double d = envolverFase(fB - fA);
    const double ms = std::abs(d) * periodoB * 1000;
    return {ms, ms < 8 || q > 1.5};
}

double msHastaLinea(double b, double bpm) {
    return std::abs(b - std::round(b)) * 60 / bpm * 1000;
}

} // namespace tarvela
