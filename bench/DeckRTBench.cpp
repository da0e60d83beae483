// One deck rendering 60 s of audio in 512-frame blocks: key lock off, key lock at tempo
// +8 %, and key lock with three effects. "nucleo" is the share of one core the deck takes
// (render time / audio time).

#include "audio/DeckRT.h"
#include "audio/Rutas.h"
#include "fx/EfectoBase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace tarvela;

constexpr int bloque = 512;
constexpr int64_t segundos = 60;
constexpr int64_t frames = 44100 * segundos;

// A small effect with real work per frame: a one-pole low-pass and a soft saturation.
class EfectoMedida : public EfectoBase {
public:
    EfectoMedida() : EfectoBase(44100) {}

protected:
    void procesarHumedo(float* l, float* r, int k, Pulso) override {
        const float c = 0.05f + 0.5f * p;
        for (int j = 0; j < k; ++j) {
            zl += c * (l[j] - zl);
            zr += c * (r[j] - zr);
            l[j] = std::tanh(2 * zl);
            r[j] = std::tanh(2 * zr);
        }
    }
    void limpiar() override { zl = zr = 0; }

private:
    float zl = 0, zr = 0;
};

// A 70 s track of a few partials and a beat, in the cache of a temporary home.
std::shared_ptr<const FuentePCM> pista() {
    static std::shared_ptr<const FuentePCM> f = [] {
        char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
        const std::filesystem::path raiz = mkdtemp(plantilla);
        setenv("HOME", raiz.c_str(), 1);
        setenv("XDG_CACHE_HOME", (raiz / "cache").c_str(), 1);
        const auto origen = raiz / "pista.wav";
        std::ofstream(origen) << "pista";
        const int64_t n = 44100 * 70;
        std::vector<int16_t> datos(2 * n);
        for (int64_t k = 0; k < n; ++k) {
            const double t = double(k) / 44100;
            const double golpe = std::exp(-30 * std::fmod(t, 0.5)) * std::sin(2 * M_PI * 60 * t);
            const double v = 0.3 * golpe + 0.15 * std::sin(2 * M_PI * 220 * t) +
                             0.1 * std::sin(2 * M_PI * 1337 * t) +
                             0.05 * std::sin(2 * M_PI * 5000 * t);
            datos[2 * k] = int16_t(std::lround(32767 * v));
            datos[2 * k + 1] = int16_t(std::lround(32767 * v * 0.9));
        }
        std::ofstream pcm(Rutas::cache() / (Rutas::clave(origen) + ".pcm"), std::ios::binary);
        pcm.write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size() * 2));
        pcm.close();
        return FuentePCM::abrir(origen);
    }();
    return f;
}

void renderizar(benchmark::State& estado, bool keyLock, double tempo, int efectos) {
    DeckRT d(1);
    d.cargar(pista());
    d.keyLock = keyLock;
    d.tempo = tempo;
    d.bpm = 120;
    for (int i = 0; i < efectos; ++i) {
        auto e = std::make_shared<EfectoMedida>();
        e->ponerActivo(true);
        d.fx[i] = e;
    }
    double total = 0;
    for (auto _ : estado) {
        d.saltar(0, true);
        d.reproducir();
        const auto t0 = std::chrono::steady_clock::now();
        for (int64_t i = 0; i < frames; i += bloque) {
            d.candado.lock();
            d.procesar(bloque);
            d.candado.unlock();
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(d.salidaL[0]);
    }
    estado.counters["nucleo_%"] = 100 * total / (double(estado.iterations()) * segundos);
}

void SinKeyLock(benchmark::State& e) {
    renderizar(e, false, 1.08, 0);
}
void KeyLockTempoMas8(benchmark::State& e) {
    renderizar(e, true, 1.08, 0);
}
void KeyLockYTresEfectos(benchmark::State& e) {
    renderizar(e, true, 1.08, 3);
}

BENCHMARK(SinKeyLock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyLockTempoMas8)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(KeyLockYTresEfectos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
