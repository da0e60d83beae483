#pragma once

// Any thread (analysis threads, the self-test on the main thread; never the render thread):
// values and a pure function.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarvela {

class SenalMono;

// The energy of a signal in four bands at each phase of the beat, in equal parts of it,
// summed over the blocks of 32 samples whose centres fall there, with the count of blocks:
// the low band (kicks, bass notes), the whole band, a middle band around 2 kHz (snares,
// claps, the body of most attacks) and the high band (hi-hats, the click of a kick).
struct PerfilesBeat {
    std::vector<double> bajo, todo, medio, agudo;
    std::vector<int64_t> cuenta;

    explicit PerfilesBeat(int partes = 0);
    int partes() const { return static_cast<int>(cuenta.size()); }
    bool vacio() const;
    PerfilesBeat& operator+=(const PerfilesBeat& otro);
};

// Samples per block: 0.73 ms at 44.1 kHz, the time resolution of the profiles.
inline constexpr int64_t muestrasBloqueGolpes = 32;

// The signal folded over the beat of `beatDe` (the fractional beat number at a time in
// seconds from the signal's start), window by window: window w holds the blocks whose beat
// number lies in [beat0 + w·porVentana, beat0 + (w + 1)·porVentana); blocks outside the
// `ventanas` windows are left out. One pass over the signal.
std::vector<PerfilesBeat> plegarGolpes(const SenalMono& x, double sr,
                                       const std::function<double(double)>& beatDe, int partes,
                                       double beat0, double porVentana, int ventanas);

// How late the start of an attack comes out of the low band's filter, in seconds.
inline constexpr double retardoBajoGolpes = 0.001;

// A phase in beats brought into −0.5 … 0.5 around the beat.
inline double envolverFase(double fase) {
    return fase - std::floor(fase + 0.5);
}

} // namespace tarvela
