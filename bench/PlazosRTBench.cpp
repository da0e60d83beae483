// Deadlines of the audio callback while tracks load. The full mix (four key-locked decks with
// three effects each, the headphone cue, pads, the microphone with echo and pitch shift, two
// master effects and the limiter) is pulled by a thread paced like a device: it sleeps until
// the next period starts (clock_nanosleep to an absolute time) and renders one block. A
// block is late when its render ends after the start of the next period. The process is
// pinned to two cores, as on a small laptop.
//
// "plazos": the callback runs real-time, as the streams do, at 512 and 256 frames, alone and
// with two deck loads beside it (decoding a new file into the cache, faulting it in and
// analysing it, over and over) at background priority.
// "plazos/512/sinTiempoReal": the same mix with the callback at normal priority, as where
// real-time scheduling is refused, alone and beside the loads.
// "clases": the callback at normal priority (what the interface thread and an audio thread
// denied real time get) beside the same loads in each candidate background class, to choose
// prioridadFondo's; "cargas" tells how much background work each class still gets done.
//
// Counters: llamadas (blocks), tardios (late blocks) and tardios_pct (their share), p99_ms and
// max_ms (render time of one block, wall clock), nucleo (CPU time of the callback thread over the
// audio time, percent of one core), tiempoReal (1 when the callback got SCHED_FIFO), cargas (loads
// finished); to tell why a block was late: despertar_max_ms (the latest wake-up after its period
// began), and during renders esperas (the thread slept: it waited on something),
// expulsiones (it was preempted), fallos (page faults served from memory) and fallosDisco
// (page faults that read the disk).
// Options after the benchmark's own: --segundos=N (60) for the length of each run, --rondas=N
// (1) to repeat the whole set N times, interleaved, so that the load of a shared machine
// falls alike on the runs compared.

#include "analysis/Analisis.h"
#include "audio/FuentePCM.h"
#include "audio/MezcladorRT.h"
#include "audio/Rutas.h"
#include "ejecutar.h"
#include "fx/CatalogoFX.h"
#include "medida.h"
#include "plataforma/Prioridad.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tarvela;

double segundos = 60;
fs::path carpeta;

// The background work's scheduling: the candidates for prioridadFondo, and what it chose.
enum class Clase { ninguna, normal, fondo, nice10, batch, idle };

void aplicar(Clase c) {
    sched_param p{};
    switch (c) {
    case Clase::ninguna:
    case Clase::normal:
        break;
    case Clase::fondo:
        prioridadFondo();
        break;
    case Clase::nice10:
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        break;
    case Clase::batch:
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        sched_setscheduler(0, SCHED_BATCH, &p);
        break;
    case Clase::idle:
        sched_setscheduler(0, SCHED_IDLE, &p);
        break;
    }
}

int64_t ahoraNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::shared_ptr<EfectoAudio> efecto(const char* nombre) {
    std::shared_ptr<EfectoAudio> e = CatalogoFX::crear(nombre);
    e->ponerParametro(0.5f);
    e->ponerActivo(true);
    return e;
}

// The whole mix and what a callback does around the render: the microphone's frames come
// in, the recorder and the headphones take theirs, a pad starts every two seconds, and a
// deck near the end of the track starts over so that the input lasts.
class Mezcla {
public:
    explicit Mezcla(int bloque)
        : l_(bloque), r_(bloque), mic_(bloque, 0.05f), drenaje_(bloque), sonido_(2 * 44100) {
        // As a deck load does before it installs the track.
        bench::pista()->precargar();
        std::vector<std::shared_ptr<DeckRT>> decks;
        for (int i = 0; i < 4; ++i) {
            auto d = std::make_shared<DeckRT>(i + 1);
            d->cargar(bench::pista());
            d->keyLock = true;
            d->tempo = 1.0 + 0.02 * (i + 1);
            d->bpm = 120;
            d->fx = {efecto("Echo"), efecto("Flanger"), efecto("Phaser")};
            // Apart in the track, so that the restarts do not all fall on one block.
            d->saltar(44100.0 * 10 * i, true);
            d->reproducir();
            decks.push_back(std::move(d));
        }
        m_ = std::make_unique<MezcladorRT>(decks);
        decks_ = std::move(decks);
        m_->crossfader = 0.2;
        m_->curva = CurvaCrossfader::potencia;
        m_->preescucha = ModoPreescucha::dividido;
        m_->cueActivo = {true, false, false, false};
        m_->micActivo = true;
        m_->micEco = 0.4f;
        m_->micPitch = 2;
        m_->grabando = true;
        m_->fxMaster = {efecto("Gate"), efecto("Bit crusher")};
        for (size_t k = 0; k < sonido_.size(); ++k)
            sonido_[k] = 0.2f * static_cast<float>(std::sin(0.01 * static_cast<double>(k)));
    }

    void bloque(int64_t b) {
        const int n = static_cast<int>(l_.size());
        const int64_t porSegundo = 44100 / n;
        if (b % (2 * porSegundo) == 0)
            m_->candado.con([&] {
                PadRT& pad = m_->pads[(b / (2 * porSegundo)) % MezcladorRT::numPads];
                if (pad.muestras.empty()) pad.instalar(sonido_, 1, false);
                pad.posicion = 0;
            });
        if (b % porSegundo == 0)
            for (auto& d : decks_)
                d->candado.con([&] {
                    if (d->pos > double(d->fuente->frames() - 44100 * 5)) d->saltar(0, true);
                });
        m_->anilloMic.escribir(mic_.data(), mic_.data(), n);
        m_->render(l_.data(), r_.data(), n);
        m_->anilloGrabacion.leer(drenaje_.data(), drenaje_.data(), n);
        m_->anilloParaAuriculares().leer(drenaje_.data(), drenaje_.data(), n);
    }

private:
    std::vector<std::shared_ptr<DeckRT>> decks_;
    std::unique_ptr<MezcladorRT> m_;
    std::vector<float> l_, r_, mic_, drenaje_, sonido_;
};

// A 3-minute track to load, one per loading thread.
fs::path fuente(int i) {
    const fs::path p = carpeta / ("carga" + std::to_string(i) + ".mp3");
    if (!fs::exists(p)) {
        const std::string f = std::to_string(110 + 20 * i);
        if (!bench::ejecutar({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                              "aevalsrc='0.5*sin(2*PI*55*t)*exp(-20*mod(t,60/" + f +
                                  "))+0.1*random(0)+0.1*sin(2*PI*220*t)':s=44100:d=180",
                              "-ac", "2", "-c:a", "libmp3lame", "-b:a", "192k", p.string()}))
            std::abort();
    }
    return p;
}

// A deck load, again and again: the source gets a new time, hence a new content key, so it
// is decoded into the cache, faulted in and analysed anew; its cache file is removed after.
void cargar(int i, Clase clase, const std::atomic<bool>& seguir, std::atomic<int64_t>& hechas) {
    aplicar(clase);
    const fs::path p = fuente(i);
    const auto t0 = fs::last_write_time(p);
    for (int64_t k = 1; seguir.load(); ++k) {
        fs::last_write_time(p, t0 + std::chrono::seconds(k));
        fs::path cache;
        {
            const auto f = FuentePCM::abrir(p);
            f->precargar();
            analizar(*f, Rutas::clave(p));
            cache = f->url();
        }
        fs::remove(cache);
        if (seguir.load()) ++hechas;
    }
}

void plazos(benchmark::State& estado, int bloque, bool tiempoReal, Clase clase) {
    Mezcla mezcla(bloque);
    const int64_t bloques = static_cast<int64_t>(segundos * 44100 / bloque);
    const int64_t periodo = int64_t(bloque) * 1000000000 / 44100;
    std::vector<int64_t> duracion(static_cast<size_t>(bloques));
    int64_t tardios = 0, retrasoMax = 0, esperas = 0, expulsiones = 0, fallos = 0, fallosDisco = 0;
    double cpu = 0;
    bool fifo = false;
    std::atomic<bool> seguir{true};
    std::atomic<int64_t> hechas{0};

    for (auto _ : estado) {
        std::vector<std::thread> fondo;
        if (clase != Clase::ninguna)
            for (int i = 0; i < 2; ++i)
                fondo.emplace_back(cargar, i, clase, std::cref(seguir), std::ref(hechas));
        std::thread llamada([&] {
            fifo = tiempoReal && TiempoReal::proceso().hacer();
            const double c0 = bench::cpuHilo();
            const int64_t origen = ahoraNs() + 20000000;
            for (int64_t b = 0; b < bloques; ++b) {
                const int64_t despertar = origen + b * periodo;
                const timespec t{time_t(despertar / 1000000000), long(despertar % 1000000000)};
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
                }
                rusage u0{}, u1{};
                getrusage(RUSAGE_THREAD, &u0);
                const int64_t inicio = ahoraNs();
                mezcla.bloque(b);
                const int64_t fin = ahoraNs();
                getrusage(RUSAGE_THREAD, &u1);
                duracion[size_t(b)] = fin - inicio;
                retrasoMax = std::max(retrasoMax, inicio - despertar);
                esperas += u1.ru_nvcsw - u0.ru_nvcsw;
                expulsiones += u1.ru_nivcsw - u0.ru_nivcsw;
                fallos += u1.ru_minflt - u0.ru_minflt;
                fallosDisco += u1.ru_majflt - u0.ru_majflt;
                if (fin > despertar + periodo) ++tardios;
            }
            cpu = bench::cpuHilo() - c0;
        });
        llamada.join();
        seguir = false;
        for (auto& t : fondo)
            t.join();
    }

    std::vector<int64_t> orden = duracion;
    std::sort(orden.begin(), orden.end());
    estado.counters["llamadas"] = double(bloques);
    estado.counters["tardios"] = double(tardios);
    estado.counters["tardios_pct"] = 100 * double(tardios) / double(bloques);
    estado.counters["p99_ms"] = 1e-6 * double(orden[size_t(double(bloques - 1) * 0.99)]);
    estado.counters["max_ms"] = 1e-6 * double(orden.back());
    estado.counters["nucleo"] = 100 * cpu / segundos;
    estado.counters["tiempoReal"] = fifo ? 1 : 0;
    estado.counters["cargas"] = double(hechas.load());
    estado.counters["periodo_ms"] = 1e-6 * double(periodo);
    estado.counters["despertar_max_ms"] = 1e-6 * double(retrasoMax);
    estado.counters["esperas"] = double(esperas);
    estado.counters["expulsiones"] = double(expulsiones);
    estado.counters["fallos"] = double(fallos);
    estado.counters["fallosDisco"] = double(fallosDisco);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    int rondas = 1;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--segundos=", 11) == 0)
            segundos = std::atof(argv[i] + 11);
        else if (std::strncmp(argv[i], "--rondas=", 9) == 0)
            rondas = std::max(1, std::atoi(argv[i] + 9));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    bench::dosNucleos();

    // The decks' track first: it sets up a temporary home of its own, removed at the end.
    const fs::path casaPista = bench::pista()->url().parent_path().parent_path().parent_path();
    char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
    if (!::mkdtemp(plantilla)) return 1;
    carpeta = plantilla;
    ::setenv("XDG_CACHE_HOME", (carpeta / "cache").c_str(), 1);
    ::setenv("TARVDJ_DATOS", (carpeta / "datos").c_str(), 1);
    fuente(0);
    fuente(1);

    struct Corrida {
        std::string nombre;
        int bloque;
        bool tiempoReal;
        Clase clase;
        double parte; // of --segundos
    };
    const Corrida corridas[] = {
        {"plazos/512/solo", 512, true, Clase::ninguna, 1},
        {"plazos/512/conCargas", 512, true, Clase::fondo, 1},
        {"plazos/256/solo", 256, true, Clase::ninguna, 1},
        {"plazos/256/conCargas", 256, true, Clase::fondo, 1},
        // Where real time is refused the callback runs at normal priority: background work
        // must still leave at most 0.5 % of its blocks late at 512 frames.
        {"plazos/512/sinTiempoReal/solo", 512, false, Clase::ninguna, 1},
        {"plazos/512/sinTiempoReal/conCargas", 512, false, Clase::fondo, 1},
        {"clases/256/normal", 256, false, Clase::normal, 0.5},
        {"clases/256/nice10", 256, false, Clase::nice10, 0.5},
        {"clases/256/batch+nice10", 256, false, Clase::batch, 0.5},
        {"clases/256/idle", 256, false, Clase::idle, 0.5},
    };
    const double total = segundos;
    for (int r = 1; r <= rondas; ++r)
        for (const Corrida& c : corridas)
            benchmark::RegisterBenchmark(
                (c.nombre + (rondas > 1 ? "/ronda" + std::to_string(r) : "")).c_str(),
                [c, total](benchmark::State& e) {
                    segundos = total * c.parte;
                    plazos(e, c.bloque, c.tiempoReal, c.clase);
                })
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kSecond);

    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(carpeta);
    if (casaPista.string().starts_with("/tmp/tarvela-bench-")) fs::remove_all(casaPista);
    return 0;
}
