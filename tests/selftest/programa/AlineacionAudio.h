#pragma once

// Finding a track's own samples in a recording of the mix: where in the track a stretch of
// the recording comes from, at which gain, and how steep its steps are.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarvela::pruebas {

// A file decoded by the program's own reader (44100 Hz), its two channels averaged.
std::vector<float> leerMono(const std::filesystem::path& archivo);

// How alike y[o, o + largo) is to x[n, n + largo), up to a gain: their normalised
// correlation, 1 for the same samples; 0 when a stretch falls outside its signal.
double parecido(const std::vector<float>& x, int64_t n, const std::vector<float>& y, int64_t o,
                int largo);

struct Coincidencia {
    int64_t desfase = 0; // o
    double parecido = 0;
};

// The o in [desde, hasta] at which y[o, o + largo) is most alike x[n, n + largo).
Coincidencia buscar(const std::vector<float>& x, int64_t n, const std::vector<float>& y,
                    int64_t desde, int64_t hasta, int largo);

// The gain g that makes g · y[o, o + largo) closest to x[n, n + largo) (least squares).
double ganancia(const std::vector<float>& x, int64_t n, const std::vector<float>& y, int64_t o,
                int largo);

// The second difference: the noise of a hi-hat stays, a kick or a held chord (a few hundred
// hertz) falls by some 50 dB.
std::vector<float> agudos(const std::vector<float>& x);

// The mean of every `n` samples in a row (a low-pass): what a read between two frames (linear
// interpolation, which dulls the highest notes a little) and a read on one share.
std::vector<float> suavizar(const std::vector<float>& x, int n);

// The largest |x[i + 1] − x[i]| for i in [desde, hasta).
float mayorPaso(const std::vector<float>& x, int64_t desde, int64_t hasta);

} // namespace tarvela::pruebas
