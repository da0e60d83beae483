// Accuracy and speed of the tempo and beat analysis on generated drum tracks of known
// tempo: prints one line per track (true tempo, the tracker's and the grid's tempo, the
// error of the detected beats, analysis time per minute of audio), then times each stage on
// a three-minute track. "sesgo" is the mean signed offset of the detected beats (positive:
// late), which tells how well the envelope latency fits these sounds.

#include "analysis/Golpes.h"
#include "analysis/RejillaBeats.h"
#include "analysis/beats.h"
#include "analysis/tempo.h"

#include "../tests/soporte/Bateria.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tarvela;
using pruebas::OpcionesBateria;

namespace {

constexpr double sr = 44100.0;

struct Resultado {
    double bpm = 0.0;  // of the tracker, with half/double decided
    double grid = 0.0; // the grid's global tempo when it agrees within 8 %
    std::vector<double> beats;
};

Resultado analizarTempo(const std::vector<float>& mono) {
    const Golpes g = envolventeGolpes(mono, sr);
    TempoYBeats tb = tempoYBeats(g);
    Resultado r{tb.bpm, tb.bpm, std::move(tb.beats)};
    const RejillaBeats rejilla(r.beats);
    const double global = rejilla.bpmGlobal();
    if (rejilla.valida() && global > 0.0 && std::abs(global / r.bpm - 1.0) < 0.08) r.grid = global;
    return r;
}

struct ErrorBeats {
    double mediana = NAN, p90 = NAN, sesgo = NAN; // milliseconds
};

// Offset of each detected beat (away from the track's edges) from the nearest reference
// beat: the true beats, or their midpoints too when the tempo came out doubled.
ErrorBeats errorBeats(const std::vector<double>& verdad, const std::vector<double>& detectados) {
    if (detectados.size() < 8) return {};
    std::vector<double> absolutos;
    double suma = 0.0;
    for (std::size_t i = 2; i + 2 < detectados.size(); ++i) {
        const double b = detectados[i];
        const auto it = std::lower_bound(verdad.begin(), verdad.end(), b);
        double d = 1e9;
        if (it != verdad.end()) d = *it - b;
        if (it != verdad.begin() && b - *(it - 1) < std::abs(d)) d = *(it - 1) - b;
        suma -= d;
        absolutos.push_back(std::abs(d));
    }
    std::sort(absolutos.begin(), absolutos.end());
    return {1000.0 * absolutos[absolutos.size() / 2], 1000.0 * absolutos[absolutos.size() * 9 / 10],
            1000.0 * suma / static_cast<double>(absolutos.size())};
}

const char* veredicto(double verdad, double detectado, bool constante) {
    const double q = detectado / verdad;
    if (std::abs(q - 1.0) <= 0.01) return "ok";
    if (std::abs(q - 0.5) <= 0.005) return "mitad";
    if (std::abs(q - 2.0) <= 0.02) return "doble";
    return constante ? "FALLO" : "deriva";
}

void tabla() {
    struct Pista {
        double bpm;
        bool swing;
        double deriva;
    };
    std::vector<Pista> pistas;
    for (double bpm :
         {70.0, 84.0, 96.0, 105.0, 118.0, 124.0, 128.0, 140.0, 150.0, 165.0, 174.0, 180.0}) {
        pistas.push_back({bpm, false, 0.0});
        pistas.push_back({bpm, true, 0.0});
    }
    for (double bpm : {90.0, 122.0, 128.0, 160.0}) {
        pistas.push_back({bpm, false, 0.04});
        pistas.push_back({bpm, true, -0.04});
    }

    std::printf("%-8s %-7s %-7s %9s %9s %-7s %10s %10s %10s %10s\n", "tempo", "swing", "deriva",
                "detectado", "rejilla", "", "err.med", "err.p90", "sesgo", "s/min");
    double tiempoTotal = 0.0, audioTotal = 0.0;
    for (std::size_t i = 0; i < pistas.size(); ++i) {
        const Pista& p = pistas[i];
        OpcionesBateria o;
        o.bpm = p.bpm;
        o.segundos = 90.0;
        o.swing = p.swing ? 2.0 / 3.0 : 0.5;
        o.deriva = p.deriva;
        o.inicio = 0.3 + 0.037 * static_cast<double>(i % 7);
        o.semilla = static_cast<std::uint32_t>(i + 1);
        const pruebas::PistaBateria pista = pruebas::generarBateria(o);

        double mejor = 1e9;
        Resultado r;
        for (int rep = 0; rep < 3; ++rep) {
            const auto t0 = std::chrono::steady_clock::now();
            r = analizarTempo(pista.mono);
            mejor = std::min(
                mejor,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        const double minutos = o.segundos / 60.0;
        tiempoTotal += mejor;
        audioTotal += minutos;
        const char* v = veredicto(p.bpm, r.grid, p.deriva == 0.0);
        const ErrorBeats e = errorBeats(
            std::string(v) == "doble" ? RejillaBeats::conOctava(pista.beats, 1) : pista.beats,
            r.beats);
        std::printf("%-8.1f %-7s %-7.2f %9.2f %9.2f %-7s %8.1fms %8.1fms %8.1fms %10.3f\n", p.bpm,
                    p.swing ? "si" : "no", p.deriva, r.bpm, r.grid, v, e.mediana, e.p90, e.sesgo,
                    mejor / minutos);
    }
    std::printf("media: %.3f s de un núcleo por minuto de audio\n\n", tiempoTotal / audioTotal);
}

const std::vector<float>& pistaLarga() {
    static const std::vector<float> mono = [] {
        OpcionesBateria o;
        o.bpm = 128.0;
        o.segundos = 180.0;
        return pruebas::generarBateria(o).mono;
    }();
    return mono;
}

void BM_EnvolventeGolpes(benchmark::State& s) {
    for (auto _ : s)
        benchmark::DoNotOptimize(envolventeGolpes(pistaLarga(), sr));
}
BENCHMARK(BM_EnvolventeGolpes)->Unit(benchmark::kMillisecond);

void BM_EstimarTempo(benchmark::State& s) {
    const Golpes g = envolventeGolpes(pistaLarga(), sr);
    for (auto _ : s)
        benchmark::DoNotOptimize(estimarTempo(g.todo, g.fs));
}
BENCHMARK(BM_EstimarTempo)->Unit(benchmark::kMillisecond);

void BM_TempoYBeats(benchmark::State& s) {
    const Golpes g = envolventeGolpes(pistaLarga(), sr);
    for (auto _ : s)
        benchmark::DoNotOptimize(tempoYBeats(g));
}
BENCHMARK(BM_TempoYBeats)->Unit(benchmark::kMillisecond);

void BM_RejillaBeats(benchmark::State& s) {
    const TempoYBeats tb = tempoYBeats(envolventeGolpes(pistaLarga(), sr));
    for (auto _ : s)
        benchmark::DoNotOptimize(RejillaBeats(tb.beats).bpmGlobal());
}
BENCHMARK(BM_RejillaBeats)->Unit(benchmark::kMillisecond);

// The whole tempo analysis of a three-minute track.
void BM_AnalisisTresMinutos(benchmark::State& s) {
    for (auto _ : s)
        benchmark::DoNotOptimize(analizarTempo(pistaLarga()));
}
BENCHMARK(BM_AnalisisTresMinutos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    tabla();
    pistaLarga(); // generated once, outside every timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
