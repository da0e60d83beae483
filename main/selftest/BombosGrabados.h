#pragma once

// Main thread: the self-test's measure of where the decks' kicks sound in a recording of the
// mix. Plain arithmetic over values read elsewhere under the locks.

#include <cstdint>
#include <functional>
#include <optional>

namespace tarvela {

// Where a deck's track stands at each frame of a recording of the mix. Each reading pairs
// the deck's count of output frames and its position at the end of them with the recording
// ring's total, all taken under the deck's lock. The render thread gives a block to the deck
// before it adds the mix of that block to the ring, so a reading taken in between counts one
// block more on the deck's side than on the ring's: of several readings the one with the
// fewest frames more on the deck's side pairs them exactly.
class RelojGrabacion {
public:
    // `inicio`: the ring's total when the recording started, which is the total at its frame
    // 0; `retardo`: the frames by which the master chain delays the mix before the ring.
    RelojGrabacion(int64_t inicio, int retardo) : inicio_(inicio), retardo_(retardo) {}

    // One reading: the deck's output frames, its position after them (track frames), its
    // speed (track frames per output frame) and the ring's total.
    void anotar(int64_t salidas, double posicion, double velocidad, int64_t total);
    bool valido() const { return lectura_.has_value(); }
    double velocidad() const { return lectura_ ? lectura_->velocidad : 0; }
    // The track frame of the deck heard at frame `cuadro` of the recording (a fraction of a
    // frame allowed); the deck is taken to play at one steady speed.
    double posicion(double cuadro) const;

private:
    struct Lectura {
        int64_t salidas, total;
        double posicion, velocidad;
    };
    int64_t inicio_;
    int retardo_;
    std::optional<Lectura> lectura_;
};

// Milliseconds from a grid's beats to where the kicks start in the recorded frames
// [desde, hasta) of interleaved 16-bit stereo at 44.1 kHz (negative: before the beats);
// none when those frames show no pulse. `beatDe` gives the grid's beat number at a frame of
// the recording, `periodo` the grid's beat in seconds of the recording.
std::optional<double> msBombosRejilla(const int16_t* estereo, int64_t desde, int64_t hasta,
                                      const std::function<double(double cuadro)>& beatDe,
                                      double periodo);

} // namespace tarvela
