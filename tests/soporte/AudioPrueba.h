#pragma once

// Helpers of the audio tests: a mix that needs no decks, the Qt event loop turned for a
// while, and media files read back with FFmpeg.

#include "audio/FuenteMezcla.h"
#include "plataforma/EscritorAudio.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvela::pruebas {

// Renders a 440 Hz sine of amplitude 0.5, white noise of amplitude 0.5, or a counter: frame t
// carries
// ((t mod 65536) - 32768) / 2^23 on the left and its negative on the right, exact in
// 24-bit PCM. While `grabando` is set it copies every block into `grabacion`, as the
// mixer does with its recording ring.
class MezclaPrueba : public FuenteMezcla {
public:
    enum class Senal { seno, ruido, contador };

    explicit MezclaPrueba(Senal s = Senal::seno, AnilloAudio* grabacion = nullptr)
        : senal_(s), grabacion_(grabacion) {}

    static float codigo(int64_t t) { return float((t % 65536) - 32768) / 8388608.0f; }

    void render(float* l, float* r, int n) override {
        const int64_t t0 = cuadros.load(std::memory_order_relaxed);
        for (int i = 0; i < n; ++i) {
            const int64_t t = t0 + i;
            if (senal_ == Senal::contador) {
                l[i] = codigo(t);
                r[i] = -l[i];
            } else if (senal_ == Senal::ruido) {
                azar_ = azar_ * 6364136223846793005ull + 1442695040888963407ull;
                l[i] = float(double(azar_ >> 40) / double(1ull << 24)) - 0.5f;
                azar_ = azar_ * 6364136223846793005ull + 1442695040888963407ull;
                r[i] = float(double(azar_ >> 40) / double(1ull << 24)) - 0.5f;
            } else {
                l[i] = r[i] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(t) / 44100.0));
            }
        }
        if (grabacion_ && grabando.load()) grabacion_->escribir(l, r, n);
        cuadros.store(t0 + n, std::memory_order_relaxed);
        llamadas.fetch_add(1, std::memory_order_relaxed);
    }
    AnilloAudio& anilloParaAuriculares() override { return auriculares; }
    AnilloAudio& anilloParaMic() override { return mic; }

    std::atomic<bool> grabando{false};
    std::atomic<int64_t> cuadros{0};
    std::atomic<int64_t> llamadas{0};
    AnilloAudio auriculares{44100};
    AnilloAudio mic{44100};

private:
    Senal senal_;
    AnilloAudio* grabacion_;
    uint64_t azar_ = 1;
};

// Hands `total` frames of the mix to a writer in blocks of a tenth of a second (the last one
// shorter), as the recorder drains them.
void escribirMezcla(MezclaPrueba& m, EscritorAudio& e, int total);

// Runs the main thread's events (timers) for about `ms` milliseconds.
void girarEventos(int ms);
// Runs events until cond() holds or `ms` milliseconds pass; returns cond(). The bound only
// ends a wait that would never end: a busy machine may take long.
template <typename F> bool girarHasta(F cond, int ms = 30000) {
    for (int t = 0; t < ms && !cond(); t += 5)
        girarEventos(5);
    return cond();
}

struct MedioLeido {
    std::string contenedor; // the demuxer's name
    std::string codec;
    int frecuencia = 0;
    int canales = 0;
    int bits = 0; // bits per raw sample (PCM)
    int64_t bitRate = 0;
    std::vector<float> l, r;      // decoded samples
    std::vector<int32_t> enteros; // left channel as 24-bit integers (PCM only)
};

// Reads the first audio stream of a file; fails the calling test when it cannot.
MedioLeido leerMedio(const std::filesystem::path& ruta);

} // namespace tarvela::pruebas
