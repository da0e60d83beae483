// Cost of the sixteen video effects at 1280 × 720: each frame the slot's processor builds the
// effect's recipe (Echo AV and Reverb AV also render their feedback picture) and the recipe
// is rendered into a frame buffer, on one thread and on a pool of two. The deck plays at
// 120 BPM with 30 frames a second and moderate levels, so pulses, hits and blobs come and go
// as they would live.
//
// Then a whole program frame of the video engine (VideoMotor::cuadro), at 1280 × 720 and at
// 1920 × 1080: two channels showing clips (a new decoded picture of the frame size every
// frame), one effect on each (Kaleidoscope, Strobe AV), the crossfader in the middle, a text
// layer over the program, and the two 640 × 360 channel pictures.
//
// Last, "encender/<effect>": the first program frame after an effect is switched on in that
// scene, against the frames once it runs. "primeraVez_ms" is the first switch-on in the
// process only in a run of that one case (the effect's own first use); "preparada_MB", the
// memory the engine holds ready for effects at 720p.
//
// Run under `taskset -c 6` for one core and `taskset -c 6,7` for the two-core machine the
// video engine is sized for. Times are wall-clock per frame; the CPU counter is the time of
// every thread of the process.

#include "automix/Automix.h"
#include "decks/Deck.h"
#include "decks/EntornoMotor.h"
#include "decks/Motor.h"
#include "decks/Preferencias.h"
#include "decks/VideoMotor.h"
#include "foto.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"
#include "video/ProcesadorVisual.h"
#include "video/UtilVideo.h"
#include "video/imagen/ContextoRender.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvela;

constexpr int W = 1280, H = 720;
const Tamano cuadro{W, H};

// Levels that move with the frame.
NivelesAudio niveles(int cuadroN) {
    NivelesAudio n;
    for (std::size_t i = 0; i < n.espectro.size(); ++i)
        n.espectro[i] = float(0.5 + 0.4 * std::sin(0.3 * cuadroN + 0.7 * double(i)));
    n.graves = n.espectro[2];
    n.medios = n.espectro[12];
    n.agudos = n.espectro[25];
    n.total = 0.5f;
    return n;
}

struct Reloj {
    int n = 0;
    double t() const { return 100 + n / 30.0; }
    double beat() const { return n / 15.0; } // 120 BPM at 30 frames a second
};

void efecto(benchmark::State& estado, EfectoVisual ef, int hilos) {
    ContextoRender ctx(hilos);
    ProcesadorVisual proc(&ctx);
    const Imagen a = bench::foto(W, H, 0);
    auto destino = BufferBGRA::crear(W, H);
    Reloj r;
    // The first frames allocate (the context's scratch memory, the feedback pictures'
    // two blocks); what is timed is the frames after, as the engine runs them.
    for (; r.n < 3; ++r.n)
        ctx.renderizar(proc.aplicar(a, ef, 1, 0.5, r.beat(), niveles(r.n), r.t(), cuadro),
                       UtilVideo::rect(cuadro), *destino);
    for (auto _ : estado) {
        const Imagen i = proc.aplicar(a, ef, 1, 0.5, r.beat(), niveles(r.n), r.t(), cuadro);
        ctx.renderizar(i, UtilVideo::rect(cuadro), *destino);
        benchmark::DoNotOptimize(destino->datos());
        benchmark::ClobberMemory();
        ++r.n;
    }
    estado.counters["hilos"] = ctx.hilos();
}

// A clip as its decoder hands it over: a new picture of the frame size at every frame.
class Clip : public SalidaClip {
public:
    Clip(int semilla, int w, int h)
        : cuadros_{bench::foto(w, h, semilla, true), bench::foto(w, h, semilla + 40, true)} {}
    std::optional<Imagen> cuadroNuevo(double) override { return cuadros_[n_++ % 2]; }

private:
    Imagen cuadros_[2];
    int n_ = 0;
};

// The engine showing the program scene: two channels with clips, Kaleidoscope on deck 1's
// first slot and Strobe AV on deck 2's, the crossfader in the middle, a caption over the
// program. The benchmark composes the frames itself (v.cuadro()).
struct EscenaPrograma {
    std::filesystem::path carpeta;
    std::unique_ptr<Motor> m;

    EscenaPrograma(CalidadVideo calidad, int hilos) {
        char plantilla[] = "/tmp/tarvela-bench-efectos-XXXXXX";
        carpeta = mkdtemp(plantilla);
        EntornoMotor entorno;
        entorno.carpetaDatos = carpeta;
        entorno.ajustes = std::make_shared<AlmacenMemoria>();
        entorno.temporizador = false;
        entorno.hilosVideo = hilos;
        m = std::make_unique<Motor>(std::move(entorno));
        acoplarAutomix(*m);
        Preferencias prefs = m->prefs();
        prefs.calidadVideo = calidad;
        m->ponerPrefs(prefs);
        m->ponerDisposicion(Disposicion::video);
        m->ponerCrossfader(0);
        VideoMotor& v = m->video();
        const QSize q = tamano(calidad);
        const EfectoVisual efectos[2] = {EfectoVisual::kaleidoscope, EfectoVisual::strobeAV};
        for (int i : {0, 1}) {
            v.canal(i).ponerSalida(std::make_shared<Clip>(91 * i, q.width(), q.height()));
            Deck::SlotsVisuales s = m->deck(i).visuales();
            s[0] = SlotVisual{efectos[i], true, 1.0, 0.5};
            m->deck(i).ponerVisuales(s);
        }
        CapaTexto capa;
        capa.texto = QStringLiteral("Tarvela DJ");
        capa.fuente = QStringLiteral("DejaVu Sans Bold");
        v.ponerCapasTexto({capa});
        m->tick();
        for (int k = 0; k < 3; ++k)
            v.cuadro(); // pools, render context, the channels' first pictures
    }
    ~EscenaPrograma() {
        m.reset();
        std::error_code ec;
        std::filesystem::remove_all(carpeta, ec);
    }
    VideoMotor& video() { return m->video(); }
};

double ahoraMs() {
    return 1e3 * std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                     .count();
}

void programa(benchmark::State& estado, CalidadVideo calidad, int hilos) {
    EscenaPrograma s(calidad, hilos);
    VideoMotor& v = s.video();
    // A running engine made its effects' memory ready long ago; making it ready here would
    // take the cores from the frames measured.
    v.memoriaEfectosLista();
    for (auto _ : estado) {
        v.cuadro();
        benchmark::DoNotOptimize(v.ultimoBuffer(VideoMotor::Fuente::master()).get());
    }
    estado.counters["hilos"] = hilos;
}

// An effect switched on in deck 1's second slot of the program scene (720p) after half a
// beat without it, as a DJ toggles an effect on the beat: the time of the first frame with
// it ("primero_ms", the iteration's time) against a frame once it runs ("estable_ms", the
// median of the frames 4 to 8 after), and their ratio (medians over the iterations); and the
// first iteration's first frame alone.
void encender(benchmark::State& estado, EfectoVisual ef, int hilos) {
    EscenaPrograma s(CalidadVideo::hd720, hilos);
    VideoMotor& v = s.video();
    Deck& d = s.m->deck(0);
    const auto poner = [&](bool activo) {
        Deck::SlotsVisuales sl = d.visuales();
        sl[1] = SlotVisual{ef, activo, 1.0, 0.5};
        d.ponerVisuales(sl);
        s.m->tick();
    };
    // The engine runs for a while before a DJ switches an effect on: the memory it makes ready
    // for effects in the meantime is waited for (the wait, after three frames, reported).
    const double antes = ahoraMs();
    const std::size_t memoria = v.memoriaEfectosLista();
    const double espera = ahoraMs() - antes;
    std::vector<double> primeros, estables;
    for (auto _ : estado) {
        poner(false);
        for (int k = 0; k < 8; ++k)
            v.cuadro();
        poner(true);
        const double t0 = ahoraMs();
        v.cuadro();
        const double primero = ahoraMs() - t0;
        std::vector<double> resto;
        for (int k = 1; k <= 8; ++k) {
            const double t1 = ahoraMs();
            v.cuadro();
            if (k >= 4) resto.push_back(ahoraMs() - t1);
        }
        estado.SetIterationTime(primero / 1e3);
        primeros.push_back(primero);
        estables.push_back(bench::percentil(resto, 0.5));
    }
    const double p = bench::percentil(primeros, 0.5), e = bench::percentil(estables, 0.5);
    estado.counters["primero_ms"] = p;
    estado.counters["estable_ms"] = e;
    estado.counters["razon"] = p / e;
    // The very first time in the process, before the effect had ever run.
    estado.counters["primeraVez_ms"] = primeros.front();
    estado.counters["preparada_MB"] = double(memoria) / (1 << 20);
    estado.counters["espera_ms"] = espera;
}

} // namespace

int main(int argc, char** argv) {
    for (EfectoVisual ef : ValoresCrudos<EfectoVisual>::casos)
        for (int h : {1, 2}) {
            const std::string nombre = std::string("efecto/") +
                                       std::string(ValoresCrudos<EfectoVisual>::texto(ef)) +
                                       "/hilos:" + std::to_string(h);
            benchmark::RegisterBenchmark(nombre.c_str(),
                                         [ef, h](benchmark::State& s) { efecto(s, ef, h); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
        }
    for (CalidadVideo c : ValoresCrudos<CalidadVideo>::casos)
        for (int h : {1, 2})
            benchmark::RegisterBenchmark((std::string("programa/clipsEfectosTexto/") +
                                          (c == CalidadVideo::hd1080 ? "1080p" : "720p") +
                                          "/hilos:" + std::to_string(h))
                                             .c_str(),
                                         [c, h](benchmark::State& s) { programa(s, c, h); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
    for (EfectoVisual ef : ValoresCrudos<EfectoVisual>::casos)
        benchmark::RegisterBenchmark(
            ("encender/" + std::string(ValoresCrudos<EfectoVisual>::texto(ef)) + "/hilos:2")
                .c_str(),
            [ef](benchmark::State& s) { encender(s, ef, 2); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(8);
    // The text layer is drawn with a font: a GUI application, without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
