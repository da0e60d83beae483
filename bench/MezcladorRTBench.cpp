// The whole render callback for 60 s of audio in 512-frame blocks: four decks with key lock
// on (tempo off 1, so the time-pitch unit is in the path) and three effects each, the
// headphone cue, twelve pads, the microphone with echo and pitch shift, two master effects
// and the limiter. "nucleo" is the share of one core the mix takes: the render thread's CPU
// time over the audio time (CPU time, so that other load on the machine does not count).

#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "fx/EfectoBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace tarvela;

constexpr int bloque = 512;
constexpr int64_t segundos = 60;

double cpuHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// An effect with real work per frame: a one-pole low-pass and a soft saturation.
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

std::shared_ptr<EfectoAudio> efecto() {
    auto e = std::make_shared<EfectoMedida>();
    e->ponerActivo(true);
    e->ponerMezcla(0.7f);
    return e;
}

// A 70 s track of a few partials and a beat, written straight into the cache of a
// temporary home so that opening it only maps it.
std::shared_ptr<const FuentePCM> pista(int i) {
    static const std::filesystem::path raiz = [] {
        char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
        const std::filesystem::path r = mkdtemp(plantilla);
        setenv("HOME", r.c_str(), 1);
        setenv("XDG_CACHE_HOME", (r / "cache").c_str(), 1);
        return r;
    }();
    const auto origen = raiz / ("pista" + std::to_string(i) + ".wav");
    std::ofstream(origen) << "pista" << i;
    const int64_t n = 44100 * 70;
    std::vector<int16_t> datos(2 * n);
    const double f = 110.0 * (i + 1);
    for (int64_t k = 0; k < n; ++k) {
        const double t = double(k) / 44100;
        const double golpe = std::exp(-30 * std::fmod(t, 0.5)) * std::sin(2 * M_PI * 60 * t);
        const double v =
            0.3 * golpe + 0.15 * std::sin(2 * M_PI * f * t) + 0.05 * std::sin(2 * M_PI * 5000 * t);
        datos[2 * k] = int16_t(std::lround(32767 * v));
        datos[2 * k + 1] = int16_t(std::lround(32767 * v * 0.9));
    }
    std::filesystem::create_directories(Rutas::cache());
    std::ofstream pcm(Rutas::cache() / (Rutas::clave(origen) + ".pcm"), std::ios::binary);
    pcm.write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size() * 2));
    pcm.close();
    return FuentePCM::abrir(origen);
}

void mezcla(benchmark::State& estado) {
    std::vector<std::shared_ptr<DeckRT>> decks;
    for (int i = 0; i < 4; ++i) {
        auto d = std::make_shared<DeckRT>(i + 1);
        d->cargar(pista(i));
        d->keyLock = true;
        d->tempo = 1.0 + 0.02 * (i + 1);
        d->bpm = 120;
        for (auto& fx : d->fx)
            fx = efecto();
        d->reproducir();
        decks.push_back(std::move(d));
    }
    MezcladorRT m(decks);
    m.crossfader = 0.2;
    m.curva = CurvaCrossfader::potencia;
    m.preescucha = ModoPreescucha::dividido;
    m.cueActivo = {true, false, false, false};
    m.micActivo = true;
    m.micEco = 0.4f;
    m.micPitch = 2;
    m.grabando = true;
    for (auto& fx : m.fxMaster)
        fx = efecto();
    std::vector<float> sonido(2 * 44100);
    for (std::size_t k = 0; k < sonido.size(); ++k)
        sonido[k] = 0.2f * static_cast<float>(std::sin(0.01 * static_cast<double>(k)));

    std::vector<float> l(bloque), r(bloque), mic(bloque, 0.05f), drenaje(bloque);
    const int64_t bloques = 44100 * segundos / bloque;
    double tiempo = 0;
    for (auto _ : estado) {
        const double t0 = cpuHilo();
        for (int64_t b = 0; b < bloques; ++b) {
            if (b % 86 == 0) // about every 2 s: a pad starts
                m.candado.con([&] {
                    PadRT& pad = m.pads[(b / 86) % MezcladorRT::numPads];
                    if (pad.muestras.empty()) pad.instalar(sonido, 1, false);
                    pad.posicion = 0;
                });
            m.anilloMic.escribir(mic.data(), mic.data(), bloque);
            m.render(l.data(), r.data(), bloque);
            m.anilloGrabacion.leer(drenaje.data(), drenaje.data(), bloque);
        }
        tiempo += cpuHilo() - t0;
        benchmark::DoNotOptimize(l.data());
    }
    estado.counters["nucleo"] =
        tiempo / (static_cast<double>(estado.iterations()) * static_cast<double>(segundos));
}

BENCHMARK(mezcla)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
