#pragma once

// Main thread: crear() and destruction. Render thread (or whoever owns the unit under its
// owner's lock): ponerCents(), renderizar(), reiniciar(), latencia(). The unit calls its
// input function from inside renderizar(), on the same thread. Nothing here allocates
// after crear().

#include <memory>
#include <vector>

namespace RubberBand {
class RubberBandStretcher;
}
struct SRC_STATE_tag;

namespace tarvela {

// Shifts the pitch of a stereo stream by a number of cents at unchanged speed, pulling its
// input through a callback. Two steps that never allocate while the shift changes: Rubber
// Band stretches the time by the pitch factor at a fixed pitch scale of 1, then a
// variable-ratio sinc converter brings the duration back, which moves the pitch by the
// same factor. Its output is aligned with its input: after reiniciar(), output frame k is
// input frame k, so the latency it reports is 0.
class UnidadTimePitch {
public:
    // Fills n (at most maxFrames) frames of l and r with the next input.
    using Entrada = void (*)(void* contexto, float* l, float* r, int n);

    static constexpr int maxFrames = 8192;
    static constexpr float maxCents = 2400;

    // nullptr when the libraries cannot be set up.
    static std::unique_ptr<UnidadTimePitch> crear(double sr, Entrada entrada, void* contexto);
    ~UnidadTimePitch();
    UnidadTimePitch(const UnidadTimePitch&) = delete;
    UnidadTimePitch& operator=(const UnidadTimePitch&) = delete;

    // Shift in cents, held within ±2400; non-finite values are ignored.
    void ponerCents(float cents);
    float cents() const { return cents_; }
    // Renders n (at most maxFrames) frames; false if the chain could not deliver them (the
    // missing frames are then zeros).
    bool renderizar(float* l, float* r, int n);
    // Forgets everything inside the chain; the next render starts clean and aligned.
    void reiniciar();
    // Seconds between an input frame and the output frame that carries it.
    double latencia() const { return 0; }

private:
    UnidadTimePitch(double sr, Entrada entrada, void* contexto);
    static long alimentarConversor(void* yo, float** datos);
    long alimentar(float** datos);
    void arrancar();

    double sr_;
    Entrada entrada_;
    void* contexto_;
    float cents_ = 0;
    double factor_ = 1; // pitch factor: time ratio of the stretcher, 1/ratio of the converter
    bool arrancado_ = false;
    size_t descartar_ = 0;

    std::unique_ptr<RubberBand::RubberBandStretcher> estirador_;
    SRC_STATE_tag* conversor_ = nullptr;
    std::vector<float> entL_, entR_; // input pulled for the stretcher
    std::vector<float> estL_, estR_; // stretched output
    std::vector<float> intercalado_; // the same, interleaved for the converter
    std::vector<float> salida_;      // converter output, interleaved
};

} // namespace tarvela
