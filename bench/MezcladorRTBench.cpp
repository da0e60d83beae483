// The whole render callback for 60 s of audio in 512-frame blocks: four decks with key lock
// on (tempo off 1, so the time-pitch unit is in the path) and three effects each (echo, flanger,
// phaser), the headphone cue, twelve pads, the microphone with echo and pitch shift, two master
// effects (gate, bit crusher) and the limiter. Every iteration starts the decks again from the
// beginning of their track, so that all four play throughout. "nucleo_%" is the share of one
// core the mix takes: the render thread's CPU time over the audio time (CPU time, so that other
// load on the machine does not count).

#include "audio/MezcladorRT.h"
#include "fx/CatalogoFX.h"
#include "medida.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace tarvela;

constexpr int bloque = 512;
constexpr int64_t segundos = 60;

using bench::efecto;

void mezcla(benchmark::State& estado) {
    static_assert(segundos * 1.08 < bench::segundosPista);
    std::vector<std::shared_ptr<DeckRT>> decks;
    for (int i = 0; i < 4; ++i) {
        auto d = std::make_shared<DeckRT>(i + 1);
        d->cargar(bench::pista());
        d->keyLock = true;
        d->tempo = 1.0 + 0.02 * (i + 1);
        d->bpm = 120;
        d->fx = {efecto("Echo"), efecto("Flanger"), efecto("Phaser")};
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
    m.fxMaster = {efecto("Gate"), efecto("Bit crusher")};
    std::vector<float> sonido(2 * 44100);
    for (std::size_t k = 0; k < sonido.size(); ++k)
        sonido[k] = 0.2f * static_cast<float>(std::sin(0.01 * static_cast<double>(k)));

    std::vector<float> l(bloque), r(bloque), mic(bloque, 0.05f), drenaje(bloque);
    const int64_t bloques = 44100 * segundos / bloque;
    double tiempo = 0;
    for (auto _ : estado) {
        for (const auto& d : decks)
            d->candado.con([&] {
                d->saltar(0, true);
                d->reproducir();
            });
        const double t0 = bench::cpuHilo();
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
        tiempo += bench::cpuHilo() - t0;
        benchmark::DoNotOptimize(l.data());
        for (const auto& d : decks)
            if (!d->tocando) estado.SkipWithError("una pista terminó antes que la medida");
    }
    estado.counters["nucleo_%"] =
        100 * tiempo / (static_cast<double>(estado.iterations()) * static_cast<double>(segundos));
}

BENCHMARK(mezcla)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
