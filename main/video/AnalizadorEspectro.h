#pragma once

// Main thread: analizar() (the engine tick), not reentrant: it reuses its own buffers. The
// ring's own lock makes reading it safe against the render thread writing it.

#include "audio/AnilloAudio.h"
#include "plataforma/FFTReal.h"
#include "video/NivelesAudio.h"

#include <array>
#include <optional>

namespace tarvela {

// The levels that drive the audio-reactive pictures, from the newest 1024 frames of a
// deck's level ring: 32 bands spaced logarithmically from 40 Hz to 16 kHz on a 60 dB scale,
// and their low, middle, high and overall means.
//
// The scale. Each band's level is its largest bin magnitude m of a 1024-point real FFT of
// the Hann-windowed mono sum, as a = m·4/1024 on a line from −60 dB (level 0) to 0 dB
// (level 1). The magnitudes are twice the DFT's (FFTReal's scale) and the Hann window is
// scaled to an RMS of 1 (√(2/3)·(1 − cos 2πi/1024), mean 0.8165), so a sine of amplitude A
// centred on a bin gives a = 4·0.8165·A = 3.27·A. Level 1 is thus a sine of amplitude 0.306
// (−10.3 dBFS) and level 0 one of −70.3 dBFS. A −30 dBFS sine at 1 kHz (bin 23.2, band 17)
// reads 0.667 in band 17; a full-scale sine is far above level 1 and reads 1.
class AnalizadorEspectro {
public:
    static constexpr int n = 1024;
    static constexpr int bandas = 32;

    AnalizadorEspectro();

    // The levels of the newest 1024 frames waiting in the ring, consuming them and any older
    // ones; none (consuming nothing) when fewer than 1024 wait. `golpe` is left false. Without
    // an FFT (the library refused to plan one) the frames are dropped and none is returned.
    std::optional<NivelesAudio> analizar(AnilloAudio& anillo);

    // Band i covers lo(i) = 40·400^(i/32) Hz to lo(i + 1), computed in 32-bit floats.
    static float inicioBanda(int i);
    // Its FFT bins, first … fin − 1 (bin k stands for k·44100/1024 Hz).
    static int primerBin(int i);
    static int finBin(int i);

private:
    std::optional<FFTReal> fft_;
    std::array<float, n> ventana_{};
    std::array<float, n> l_{};
    std::array<float, n> r_{};
    std::array<float, n / 2> potencias_{};
};

} // namespace tarvela
