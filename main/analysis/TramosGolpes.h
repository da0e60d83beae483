#pragma once

// Any thread (analysis threads): a pure function.

#include <vector>

namespace tarvela {

// A window's kick candidates: the phase of each attack (beats, −0.5 … 0.5) and its points
// (LecturaGolpes::Ataque::puntos). A window without kicks has none.
struct CandidatoGolpe {
    double fase = 0;
    double puntos = 0;
};

// Windows [primera, ultima] whose kicks keep one phase, and how many of them have kicks.
struct TramoGolpes {
    int primera = 0, ultima = 0;
    int conBombo = 0;
    double fase = 0;
};

// The stretches of steady kicks: each window with kicks takes one of its candidates, so that
// the candidates taken have the most points in all, counted against each window's best, and
// each change of phase between windows with kicks costs `cambio` points; a fill or a window
// read wrongly does not break a stretch, a part with its kicks elsewhere does. Runs of one
// phase (within `tolerancia` beats) over at least `minimo` windows with kicks are the
// stretches, in order; two stretches at one phase with only a shorter run between them are
// one.
std::vector<TramoGolpes> tramosDeGolpes(const std::vector<std::vector<CandidatoGolpe>>& ventanas,
                                        double tolerancia, double cambio, int minimo);

} // namespace tarvela
