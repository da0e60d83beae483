// Cost of the image pipeline's filters at 1280 × 720: one render of each recipe into a frame
// buffer, on one thread and on a pool of two (and of the default max(1, cores − 1) when that
// is more).
// Run under `taskset -c 0,1` to measure the two-core machine the video engine is sized for.
// Times are wall-clock per frame.

#include "foto.h"
#include "video/UtilVideo.h"
#include "video/imagen/ContextoRender.h"
#include "video/imagen/Deformacion.h"
#include "video/imagen/Filtros.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tarvela;

// The recipes, the render rectangle and the destination buffer all take their size from these two.
// They are ints, so the code halves them with 2.0 to stay in floating point.
constexpr int W = 1280, H = 720;
const Tamano cuadro{W, H};

// A lens-like deformation with a parameter, to measure the map cache.
class Lente : public Deformacion {
public:
    explicit Lente(double k) : k_(k) {}
    // The key must change with whatever changes the map. `std::to_string` keeps six decimals, so
    // 0.3 gives "lente 0.300000" and 0.3001 gives "lente 0.300100"; values of k closer than that
    // would share a key.
    std::string clave() const override { return "lente " + std::to_string(k_); }
    // Scales the offset from the centre by f, with r measured in half heights. With k = 0.3, f is
    // 0.7 near the centre, so the picture is magnified there; at r = 1 it is about 0.89, taking an
    // offset of 360 to about 320, and towards the corners it nears 1. Nothing is divided by r, so
    // the centre needs no special case.
    void mapear(double x, double y, double& qx, double& qy) const override {
        const double dx = x - W / 2.0, dy = y - H / 2.0;
        const double r = std::sqrt(dx * dx + dy * dy) / (H / 2.0);
        const double f = 1 - k_ * std::exp(-r * r);
        qx = W / 2.0 + dx * f;
        qy = H / 2.0 + dy * f;
    }

private:
    double k_;
};

// `hacer` receives the frame's number so that a recipe can differ from frame to frame; only
// "deformacion/mapaNuevo" uses it. `nombre` is not owned and points to a string literal.
struct Receta {
    const char* nombre;
    std::function<Imagen(int iteracion)> hacer;
};

// The lambdas capture by value, so the pictures they use outlive this function's locals.
std::vector<Receta> recetas() {
    const Imagen a = bench::foto(W, H, 0), b = bench::foto(W, H, 91);
    // Made once here, outside the timed loop. The recipes that start from it crop their result to
    // R.
    const Imagen as = a.sujetada();
    const Rectangulo R = UtilVideo::rect(cuadro);
    return {
        {"copia", [=](int) { return a; }},
        {"disolver", [=](int) { return UtilVideo::mezclar(a, b, 0.3); }},
        {"matrizColor", [=](int) { return UtilVideo::matriz(a, 1.1, 0.05); }},
        {"sobre", [=](int) { return UtilVideo::opacidad(a, 0.6).sobre(b); }},
        {"gradienteRadial",
         [=](int) {
             // The outer radius is 960, beyond the 734 or so pixels from centre to corner, so the
             // whole frame lies inside the ramp.
             return UtilVideo::filtro("CIRadialGradient",
                                      {{clave::centro, Vector(W / 2.0, H / 2.0)},
                                       {"inputRadius0", 0},
                                       {"inputRadius1", 0.75 * W},
                                       {"inputColor0", ColorRGBA{0.2, 0.3, 0.9, 1}},
                                       {"inputColor1", ColorRGBA{0, 0, 0.1, 1}}})
                 .recortada(R);
         }},
        {"gradienteLineal",
         [=](int) {
             return UtilVideo::filtro("CILinearGradient", {{"inputPoint0", Vector(0, 0)},
                                                           {"inputPoint1", Vector(300, 700)}})
                 .recortada(R);
         }},
        {"desenfoque/3",
         [=](int) {
             return UtilVideo::filtro("CIGaussianBlur", {{clave::imagen, as}, {clave::radio, 3}})
                 .recortada(R);
         }},
        {"desenfoque/10",
         [=](int) {
             return UtilVideo::filtro("CIGaussianBlur", {{clave::imagen, as}, {clave::radio, 10}})
                 .recortada(R);
         }},
        {"desenfoque/32",
         [=](int) {
             return UtilVideo::filtro("CIGaussianBlur", {{clave::imagen, as}, {clave::radio, 32}})
                 .recortada(R);
         }},
        {"bloom/6",
         [=](int) {
             return UtilVideo::filtro(
                        "CIBloom",
                        {{clave::imagen, as}, {clave::radio, 6}, {clave::intensidad, 0.9}})
                 .recortada(R);
         }},
        {"pixelar/8",
         [=](int) {
             return UtilVideo::filtro("CIPixellate", {{clave::imagen, as},
                                                      {clave::centro, Vector(W / 2.0, H / 2.0)},
                                                      {clave::escala, 8}})
                 .recortada(R);
         }},
        {"remapeoBilineal/zoom",
         [=](int) { return UtilVideo::zoom(as, 1.05, cuadro, 3.5, -2).recortada(R); }},
        {"remapeoBilineal/giro",
         [=](int) {
             // Moves the centre to the origin, turns, and moves it back; without the two
             // translations the turn would be about (0, 0).
             return as
                 .transformada(Afin::traslacion(-W / 2.0, -H / 2.0)
                                   .luego(Afin::rotacion(0.1))
                                   .luego(Afin::traslacion(W / 2.0, H / 2.0)))
                 .recortada(R);
         }},
        {"deformacion/mapaGuardado",
         [=](int) { return deformar(as, std::make_shared<Lente>(0.3)).recortada(R); }},
        {"deformacion/mapaNuevo",
         [=](int i) { return deformar(as, std::make_shared<Lente>(0.3 + 1e-4 * i)).recortada(R); }},
        // The shape of a transition frame: two channel pictures zoomed, dissolved, over black.
        {"transicion",
         [=](int) {
             const Imagen pa = UtilVideo::zoom(as, 1.05, cuadro, 0, 0).recortada(R);
             const Imagen pb = UtilVideo::zoom(b.sujetada(), 1.02, cuadro, 0, 0).recortada(R);
             return UtilVideo::mezclar(pa, pb, 0.4).sobre(UtilVideo::negro(cuadro)).recortada(R);
         }},
    };
}

// The context and the buffer are made before the loop, so their cost is not timed and they are
// reused by every frame of the run. The frame number restarts at 0 in each run.
void medir(benchmark::State& estado, const Receta& receta, int hilos) {
    ContextoRender ctx(hilos);
    auto destino = BufferBGRA::crear(W, H);
    int i = 0;
    for (auto _ : estado) {
        // Building the recipe's picture is timed together with rendering it.
        ctx.renderizar(receta.hacer(i++), UtilVideo::rect(cuadro), *destino);
        // These two calls make the compiler treat the pixels as read, so the writes cannot be
        // dropped.
        benchmark::DoNotOptimize(destino->datos());
        benchmark::ClobberMemory();
    }
    // Reports the count the context gives, not the one asked for.
    estado.counters["hilos"] = ctx.hilos();
}

} // namespace

int main(int argc, char** argv) {
    // Static, and never resized after this, because the registered lambdas keep references to its
    // elements until the benchmarks run.
    static const std::vector<Receta> todas = recetas();
    // One thread, two, and the pool's default when it is another number (under
    // `taskset -c 0,1` the default is 1: one core is left for the audio).
    std::vector<int> cuantos{1, 2};
    // The test against 2 also prevents registering the same name twice: a default of 3 gives 1, 2
    // and 3, while a default of 1 or 2 adds nothing.
    if (PoolHilos::hilosPorDefecto() > 2) cuantos.push_back(PoolHilos::hilosPorDefecto());
    for (const Receta& r : todas)
        for (int h : cuantos) {
            const std::string nombre =
                std::string("imagen/") + r.nombre + "/hilos:" + std::to_string(h);
            // `h` is copied because it ends with the loop. Real time is used because the main
            // thread's CPU time would miss work done on the pool's threads.
            benchmark::RegisterBenchmark(nombre.c_str(),
                                         [&r, h](benchmark::State& s) { medir(s, r, h); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
