// The repair at start of a one-hour mix recording that a crash cut short: reading its
// fragments' indexes, appending the whole index, and reading the repaired file back to its
// end (the program's own decoder, as a deck loads it) against the file as it was in fragments,
// which is read the same way first. The recording is real AAC at 256 kb/s (115 MB), made once
// by the program's own writer from a mix of tones and noise and cut where its last fragment
// ended; each repetition repairs a fresh copy. Its pages stay in memory, as those of a
// recording made shortly before do, so the figure is the work, not the disk.
//
// Counter "lectura_ms": one such read of the file in fragments alone, for comparison (the
// repair makes two).

#include "medida.h"
#include "plataforma/DecodificadorMedios.h"
#include "plataforma/EscritorM4a.h"
#include "plataforma/recuperarGrabacion.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace {

using namespace tarvela;
namespace fs = std::filesystem;

constexpr int segundos = 3600;
constexpr int frecuencia = 44100;

// Removed when the program ends.
const fs::path& carpeta() {
    static const bench::CasaTemporal casa;
    return casa.raiz;
}

uint32_t numero(const std::vector<char>& b, uint64_t pos) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | uint8_t(b[pos + uint64_t(i)]);
    return v;
}

// The hour, written once, cut before the index of fragments a normal end writes.
const fs::path& interrumpida() {
    static const fs::path ruta = [] {
        const fs::path escrita = carpeta() / "escrita.m4a";
        {
            EscritorM4a e(escrita);
            std::mt19937 azar(7);
            std::uniform_real_distribution<float> ruido(-0.05f, 0.05f);
            std::vector<float> l(4410), r(4410);
            for (int64_t hecho = 0; hecho < int64_t(segundos) * frecuencia; hecho += 4410) {
                for (int i = 0; i < 4410; ++i) {
                    const double t = double(hecho + i) / frecuencia;
                    l[size_t(i)] = float(0.3 * std::sin(2 * M_PI * 220 * t)) + ruido(azar);
                    r[size_t(i)] = float(0.3 * std::sin(2 * M_PI * 330 * t)) + ruido(azar);
                }
                e.escribir(l.data(), r.data(), 4410);
            }
            e.cerrar();
        }
        std::ifstream f(escrita, std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        uint64_t corte = 0;
        for (uint64_t pos = 0; pos + 8 <= b.size(); pos += numero(b, pos))
            if (std::string(&b[pos + 4], 4) == "mfra") corte = pos;
        const fs::path cortada = carpeta() / "cortada.m4a";
        std::ofstream(cortada, std::ios::binary).write(b.data(), std::streamsize(corte));
        fs::remove(escrita);
        return cortada;
    }();
    return ruta;
}

double ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_RepararUnaHora(benchmark::State& state) {
    const fs::path& original = interrumpida();
    const fs::path copia = carpeta() / "copia.m4a";
    double lectura = 0;
    for (auto _ : state) {
        fs::copy_file(original, copia, fs::copy_options::overwrite_existing);
        {
            const auto t0 = std::chrono::steady_clock::now();
            DecodificadorMedios d(copia);
            std::vector<int16_t> bloque(2 * 8192);
            while (d.leerAudio(bloque.data(), 8192) > 0) {
            }
            lectura += ms(std::chrono::steady_clock::now() - t0);
        }
        const auto t0 = std::chrono::steady_clock::now();
        const Recuperacion r = recuperarGrabacion(copia);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (r.estado != Recuperacion::Estado::recuperada) state.SkipWithError(r.motivo.c_str());
    }
    state.counters["lectura_ms"] = lectura / double(state.iterations());
    state.counters["MB"] = double(fs::file_size(original)) / 1e6;
}
BENCHMARK(BM_RepararUnaHora)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
