#pragma once

// Background threads only (deck loading, library analysis); never the render thread.
// Every function is a pure computation of its arguments.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvela {

class SenalMono;

struct ResultadoMusical {
    int tonica = -1; // 0 = C … 11 = B; −1 = no key
    bool menor = false;
    double confianza = 0;        // 0 … 1
    std::vector<uint8_t> bandas; // four bytes per block: low, low-mid, high-mid, high
    double volumenRMSdB = -100;  // integrated loudness in LUFS
    double inicioAudible = 0;    // seconds
    double finAudible = 0;       // seconds
};

// Whole-track measures of a mono mix, and the notation of musical keys. A key is a tonic
// 0 = C … 11 = B (−1 = no key) and a minor flag.
class AnalisisMusical {
public:
    AnalisisMusical() = delete;

    // Band levels per block, integrated loudness, audible range and key of a mono signal
    // (±1), or of `n` mono samples. Six independent jobs run on worker threads, each reading
    // the signal in chunks of its own; returns when all are done.
    static ResultadoMusical analizar(const SenalMono& x, double sampleRate, int bloquesPorSegundo);
    static ResultadoMusical analizar(const float* x, int64_t n, double sampleRate,
                                     int bloquesPorSegundo);

    // "C major", "f# minor"; absent unless the tonic is 0 … 11.
    static std::optional<std::string> nombre(int tonica, bool menor);
    // Camelot wheel code "1A" … "12B" (A minor, B major); absent unless the tonic is 0 … 11.
    static std::optional<std::string> camelot(int tonica, bool menor);
    // Semitones (−5 … +6) by which key `de` must be transposed to match key `a`, a major key
    // matching the relative major of a minor one and vice versa; 0 when either has no key.
    static int semitonosParaCasar(std::pair<int, bool> de, std::pair<int, bool> a);

    // The steps below are internal to `analizar`; they are public so that they can be
    // checked one by one.

    // One Butterworth section (Q = 1/√2) as [b0, b1, b2, a1, a2] normalised by a0; `paso`
    // true for a low-pass, false for a high-pass. The corner is held at or below 0.45·fs.
    static std::array<double, 5> biquad(bool paso, double f, double fs);

    // Pitch-class profile of the whole track (index 0 = C), tuning compensated; all 0 when
    // the signal is too short or too quiet.
    static std::array<double, 12> croma(const SenalMono& x, double sr);
    static std::array<double, 12> croma(const float* x, int64_t n, double sr);

    struct Tonalidad {
        int tonica = -1;
        bool menor = false;
        double confianza = 0;
    };
    // Best of the 24 major and minor keys by correlation with the key profiles.
    static Tonalidad estimarTonalidad(const std::array<double, 12>& croma);
};

} // namespace tarvela
