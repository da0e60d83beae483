// Cost of each audio effect, switched on, per second of audio at 44.1 kHz processed in
// 512-frame calls as a deck does. One iteration is one second of audio; "nucleo_%" is the share
// of one core the effect takes: the processing thread's CPU time over the audio time.

#include "fx/CatalogoFX.h"
#include "fx/EfectoTrozos.h"
#include "fx/FXAzar.h"
#include "medida.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvela;

// The slice base on its own: the head jumps back one slice on every slice.
class TrozosBase : public EfectoTrozos {
public:
    explicit TrozosBase(double sr) : EfectoTrozos(sr, {"Trozos (base)", "Extra", false, 5, true}) {}

protected:
    void nuevoTrozo(int64_t, double muestras) override { cinta.saltar(muestras); }
};

void medir(benchmark::State& estado, std::unique_ptr<EfectoAudio> efecto) {
    constexpr int bloque = 512, segundo = 44100;
    std::vector<float> l(segundo), r(segundo);
    FXAzar azar;
    for (int i = 0; i < segundo; ++i) {
        l[i] = 0.5f * azar.bip();
        r[i] = 0.5f * azar.bip();
    }
    std::vector<float> bl(bloque), br(bloque);
    efecto->ponerActivo(true);
    efecto->ponerParametro(0.5f);
    double beat = 0;
    double cpu = 0;
    for (auto _ : estado) {
        const double t0 = bench::cpuHilo();
        for (int i = 0; i < segundo; i += bloque) {
            const int k = std::min(bloque, segundo - i);
            std::copy_n(l.data() + i, k, bl.data());
            std::copy_n(r.data() + i, k, br.data());
            efecto->procesar(bl.data(), br.data(), k, ContextoFX{44100, 124, beat, true});
            beat += k * 124 / (60.0 * 44100);
        }
        cpu += bench::cpuHilo() - t0;
        benchmark::DoNotOptimize(bl.data());
        benchmark::ClobberMemory();
    }
    estado.counters["nucleo_%"] = 100 * cpu / double(estado.iterations());
}

} // namespace

int main(int argc, char** argv) {
    for (const TipoFX& t : CatalogoFX::todos()) {
        if (!t.disponible()) continue;
        benchmark::RegisterBenchmark(("efecto/" + std::string(t.nombre())).c_str(),
                                     [&t](benchmark::State& s) { medir(s, t.crear()); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("efecto/Trozos (base)", [](benchmark::State& s) {
        medir(s, std::make_unique<TrozosBase>(44100));
    })->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
