#pragma once

// Any thread: pure functions.

#include "decks/Disposicion.h"

namespace tarvela {

// What the main window's vertical scale depends on: the layout, the three visibility flags
// and the stored sizes of the zones that scale.
struct ZonasEscala {
    Disposicion disposicion = Disposicion::vinilo;
    bool verFX = true;
    bool verSampler = true;
    bool verMic = true;
    double altoSampler = 0;
    double altoPlatos = 0;
    double altoVideo = 0;
};

// The sampler row is shown: the sampler or the microphone is, outside "Automix".
bool hayFilaSampler(const ZonasEscala& z);

// The height the layout adds to its middle zone for the waveform row: 176 in "4 platos",
// 150 in every other layout.
double extraOndas(Disposicion d);

// The window's own heights that never scale (header, bars, waveform row, footer...): 304
// with the effects bar switched on (whether or not the layout shows it), else 230; plus
// extraOndas outside "Video".
double altoFijo(const ZonasEscala& z);

// The heights that scale: the sampler row when it is shown, and the deck row (the video
// page and the 200 below it in "Video").
double altoEscalable(const ZonasEscala& z);

// The factor that makes the window's content fit `alto`: (alto − fixed) ÷ scalable, kept
// within 0.55 … 1 (never larger than the stored sizes).
double factorEscala(double alto, const ZonasEscala& z);

// The factor to keep: the new one when it moved from `k` by more than 0.005, else `k`, so
// that small changes (each splitter step) leave the layout alone.
double ajustarEscala(double alto, double k, const ZonasEscala& z);

} // namespace tarvela
