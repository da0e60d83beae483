// Loading, saving and indexing a library of 100,000 generated tracks.

#include "library/Biblioteca.h"
#include "library/escrituraAtomica.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace tarvela {
namespace {

namespace fs = std::filesystem;
constexpr int numPistas = 100000;

std::vector<Pista> generar() {
    std::mt19937 azar(2026);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Pista> pistas;
    pistas.reserve(numPistas);
    for (int i = 0; i < numPistas; ++i) {
        Pista p{.ruta = QString("/home/dj/Música/Artista %1/Álbum %2/%3 - Tema número %4.mp3")
                            .arg(i % 977)
                            .arg(i % 131)
                            .arg(i % 20)
                            .arg(i),
                .titulo = QString("Tema número %1").arg(i),
                .artista = QString("Artista %1").arg(i % 977),
                .duracion = 120 + u(azar) * 300,
                .esVideo = i % 25 == 0};
        p.album = QString("Álbum %1").arg(i % 131);
        p.genero = i % 3 ? std::optional<QString>("Deep House") : std::nullopt;
        p.agregada = Fecha{7.5e8 + i * 37.25};
        p.bpm = 80 + u(azar) * 80;
        p.tonica = i % 12;
        p.menor = i % 2 == 0;
        p.lufs = -20 + u(azar) * 12;
        p.cue = u(azar) * 10;
        if (i % 2) {
            std::vector<std::optional<PuntoCue>> cues(8);
            cues[0] = PuntoCue{u(azar) * 60, "", 0};
            cues[3] = PuntoCue{u(azar) * 60 + 60, "Drop", 3};
            p.cues = std::move(cues);
        }
        if (i % 5 == 0)
            p.loops = std::vector<std::optional<LoopGuardado>>{LoopGuardado{32, 40, "4"}};
        if (i % 7 == 0) p.valoracion = i % 6;
        if (i % 11 == 0) p.comentario = "Para cerrar la noche";
        pistas.push_back(std::move(p));
    }
    return pistas;
}

struct Entorno {
    fs::path carpeta;
    std::vector<Pista> pistas = generar();

    Entorno() {
        char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
        carpeta = mkdtemp(plantilla);
        Guardado g;
        g.pistas = pistas;
        escribirAtomico(carpeta / "biblioteca2.json", archivoBiblioteca::codificar(g));
    }
    ~Entorno() {
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

void BM_CargarBiblioteca(benchmark::State& estado) {
    const fs::path carpeta = entorno().carpeta;
    for (auto _ : estado) {
        Biblioteca b(carpeta);
        benchmark::DoNotOptimize(b.pistas().data());
    }
    estado.counters["bytes"] = static_cast<double>(fs::file_size(carpeta / "biblioteca2.json"));
}
BENCHMARK(BM_CargarBiblioteca)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GuardarBiblioteca(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    for (auto _ : estado)
        b.guardarYa();
}
BENCHMARK(BM_GuardarBiblioteca)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReconstruirIndice(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    for (auto _ : estado) {
        estado.PauseTiming();
        std::vector<Pista> copia = entorno().pistas;
        estado.ResumeTiming();
        b.ponerPistas(std::move(copia));
    }
}
BENCHMARK(BM_ReconstruirIndice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuscarPorId(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    size_t i = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(b.pista(entorno().pistas[i].id));
        i = (i + 7919) % entorno().pistas.size();
    }
}
BENCHMARK(BM_BuscarPorId);

void BM_Actualizar(benchmark::State& estado) {
    Biblioteca b(entorno().carpeta);
    size_t i = 0;
    for (auto _ : estado) {
        b.actualizar(entorno().pistas[i].id, [](Pista& p) { p.valoracion = 5; });
        i = (i + 7919) % entorno().pistas.size();
    }
}
BENCHMARK(BM_Actualizar);

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
