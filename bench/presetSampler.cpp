// Choosing a sampler preset of twelve 30-second MP3 files, with the sampler panel shown: the
// time the main thread spends on it in all (the choice itself, then whatever comes back to it
// until every pad can play), which must stay under one frame (16 ms). The engine's background
// work runs on its own threads, as in the program; its main queue is run by the benchmark,
// which times every turn of it. "nuevos": the files were never decoded before; "en caché":
// their samples are in the decoded-audio cache already. The two presets take turns, so that
// every choice also lets go of the other's twelve sounds.

#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "decks/Motor.h"
#include "ejecutar.h"
#include "motorBench.h"
#include "sampler/ArchivoSampler.h"
#include "sampler/Sampler.h"
#include "ui/decks/VistaSampler.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tarvela {
namespace {

namespace fs = std::filesystem;
using Crono = std::chrono::steady_clock;

constexpr int segundosArchivo = 30;

double segundosDesde(Crono::time_point t) {
    return std::chrono::duration<double>(Crono::now() - t).count();
}

// Twelve MP3 files of 30 s in the samples folder, each a tone of its own; their names.
std::vector<QString> archivos(char serie) {
    std::vector<QString> nombres;
    for (int i = 0; i < Sampler::numPads; ++i) {
        const std::string nombre = std::string(1, serie) + std::to_string(i) + ".mp3";
        const fs::path p = Rutas::samples() / nombre;
        if (!fs::exists(p) &&
            !bench::ejecutar({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                              "sine=frequency=" + std::to_string(200 + 37 * i + (serie - 'A')) +
                                  ":sample_rate=44100:duration=" + std::to_string(segundosArchivo),
                              "-ac", "2", "-c:a", "libmp3lame", "-b:a", "192k", p.string()}))
            std::abort();
        nombres.push_back(QString::fromStdString(nombre));
    }
    return nombres;
}

PresetSampler preset(const char* nombre, char serie) {
    PresetSampler p{QUuid::createUuid(), QString::fromLatin1(nombre), {}, true};
    for (const QString& a : archivos(serie))
        p.pads.push_back({a, a, std::nullopt, 0, 1.0, false});
    return p;
}

// The engine's main queue, run by the benchmark: it sleeps until a job comes, so that only
// the turns that run jobs are timed, never the waiting.
class ColaPrincipal final : public Ejecutor {
public:
    void enviar(std::function<void()> trabajo) override {
        {
            std::lock_guard g(m_);
            trabajos_.push_back(std::move(trabajo));
        }
        hay_.notify_one();
    }
    // Waits at most that long for a job; true when there is one.
    bool esperar(std::chrono::milliseconds plazo) {
        std::unique_lock l(m_);
        return hay_.wait_for(l, plazo, [&] { return !trabajos_.empty(); });
    }
    // Runs the waiting jobs, and those they send, until none is left.
    void ejecutar() {
        for (;;) {
            std::function<void()> f;
            {
                std::lock_guard g(m_);
                if (trabajos_.empty()) return;
                f = std::move(trabajos_.front());
                trabajos_.pop_front();
            }
            f();
        }
    }

private:
    std::mutex m_;
    std::condition_variable hay_;
    std::deque<std::function<void()>> trabajos_;
};

// The engine with its background threads, its main queue run here, the two presets in its
// file and the sampler panel over it.
struct Banco {
    std::shared_ptr<ColaPrincipal> principal = std::make_shared<ColaPrincipal>();
    std::unique_ptr<Motor> motor;
    std::unique_ptr<VistaSampler> vista;
    std::array<PresetSampler, 2> presets{preset("Serie A", 'A'), preset("Serie B", 'B')};

    Banco() {
        EntornoMotor e = bench::entornoBench(bench::casaBench().raiz / "presets");
        e.principal = principal;
        QFile f(QString::fromStdString((*e.carpetaDatos / archivoSampler::nombre).string()));
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(archivoSampler::codificar({presets.begin(), presets.end()})) < 0)
            std::abort();
        f.close();
        motor = std::make_unique<Motor>(std::move(e));
        while (motor->sampler().presets().size() < 4)
            if (principal->esperar(std::chrono::milliseconds(100))) principal->ejecutar();
        vista = std::make_unique<VistaSampler>(motor->sampler());
        vista->resize(900, 150);
        vista->show();
    }

    bool todosSuenan() const {
        MezcladorRT& m = motor->mezclador();
        return m.candado.con([&] {
            for (const PadRT& p : m.pads)
                if (p.muestras.empty()) return false;
            return true;
        });
    }

    // Chooses the preset and runs the main queue until every pad can play. Returns the main
    // thread's time in all, and its CPU time in `cpu` (both without the waits between turns);
    // `eleccion` is the time of the choice itself, `hastaSonar` the time until the last pad
    // could play.
    double elegir(const PresetSampler& p, double& hastaSonar, double& cpu, double& eleccion) {
        const auto inicio = Crono::now();
        double c = bench::cpuHilo();
        motor->sampler().ponerActual(p.id);
        double principalTotal = eleccion = segundosDesde(inicio);
        cpu = bench::cpuHilo() - c;
        while (!todosSuenan()) {
            if (segundosDesde(inicio) > 120) std::abort();
            if (!principal->esperar(std::chrono::milliseconds(100))) continue;
            const auto t = Crono::now();
            c = bench::cpuHilo();
            principal->ejecutar();
            cpu += bench::cpuHilo() - c;
            principalTotal += segundosDesde(t);
        }
        hastaSonar = segundosDesde(inicio);
        return principalTotal;
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

void olvidarCache(const PresetSampler& p) {
    for (const PadSampler& pad : p.pads)
        fs::remove(Rutas::cache() /
                   (Rutas::clave(Rutas::samples() / pad.archivo->toStdString()) + ".pcm"));
}

void elegirPreset(benchmark::State& estado, bool nuevos) {
    Banco& b = banco();
    size_t turno = 0;
    double hasta = 0, cpu = 0, eleccion = 0, hastaTotal = 0, cpuTotal = 0, eleccionTotal = 0;
    for (auto _ : estado) {
        const PresetSampler& p = b.presets[turno++ % 2];
        if (nuevos) olvidarCache(p);
        estado.SetIterationTime(b.elegir(p, hasta, cpu, eleccion));
        hastaTotal += hasta;
        cpuTotal += cpu;
        eleccionTotal += eleccion;
    }
    const double n = double(estado.iterations());
    estado.counters["hasta_sonar_ms"] = 1e3 * hastaTotal / n;
    estado.counters["cpu_principal_ms"] = 1e3 * cpuTotal / n;
    estado.counters["eleccion_ms"] = 1e3 * eleccionTotal / n;
}

} // namespace
} // namespace tarvela

namespace {
void nuevos(benchmark::State& estado) {
    tarvela::elegirPreset(estado, true);
}
void enCache(benchmark::State& estado) {
    tarvela::elegirPreset(estado, false);
}
} // namespace

BENCHMARK(nuevos)
    ->Name("sampler/elegir preset de 12 archivos de 30 s/nuevos")
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(enCache)
    ->Name("sampler/elegir preset de 12 archivos de 30 s/en caché")
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tarvela::bench::principalBench(argc, argv, {}, [] {
        tarvela::banco().vista.reset();
        tarvela::banco().motor.reset();
    });
}
