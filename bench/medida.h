#pragma once

// What the benchmarks measure with: the CPU time of threads, effects of the catalogue, a long
// track written straight into the sample cache of a temporary home that is removed when the
// program ends, percentiles, and a pinning of the process to two cores.

#include "audio/FuentePCM.h"
#include "audio/Rutas.h"
#include "fx/CatalogoFX.h"
#include "plataforma/Ejecutor.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace tarvela::bench {

// An executor run by hand on the benchmark's thread: the engine's main queue, or its
// background work, done when the benchmark says and never behind its back. Jobs may be sent
// from any thread (a load ends on a background thread).
class ColaMano final : public Ejecutor {
public:
    void enviar(std::function<void()> trabajo) override {
        std::lock_guard g(m_);
        trabajos.push_back(std::move(trabajo));
    }
    // Runs the waiting jobs, and those they send, until none is left.
    void ejecutar() {
        for (;;) {
            std::function<void()> f;
            {
                std::lock_guard g(m_);
                if (trabajos.empty()) return;
                f = std::move(trabajos.front());
                trabajos.pop_front();
            }
            f();
        }
    }
    // Touched directly only while no other thread sends.
    std::deque<std::function<void()>> trabajos;

private:
    std::mutex m_;
};

// CPU time of the calling thread, in seconds: other load on the machine does not count.
inline double cpuHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// An effect of the catalogue, switched on, at a mid parameter.
inline std::shared_ptr<EfectoAudio> efecto(const char* nombre) {
    std::shared_ptr<EfectoAudio> e = CatalogoFX::crear(nombre);
    e->ponerParametro(0.5f);
    e->ponerActivo(true);
    return e;
}

// A home of its own in /tmp for the caches the program writes; removed with the object.
struct CasaTemporal {
    std::filesystem::path raiz;

    CasaTemporal() {
        char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
        if (!mkdtemp(plantilla)) std::abort();
        raiz = plantilla;
        setenv("HOME", raiz.c_str(), 1);
        setenv("XDG_CACHE_HOME", (raiz / "cache").c_str(), 1);
    }
    ~CasaTemporal() {
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }
    CasaTemporal(const CasaTemporal&) = delete;
    CasaTemporal& operator=(const CasaTemporal&) = delete;
};

// Length of the track below: longer than any benchmark renders of it at its fastest tempo.
constexpr int64_t segundosPista = 70;

// A track of a few partials and a beat, in the cache of a temporary home.
inline std::shared_ptr<const FuentePCM> pista() {
    static CasaTemporal casa; // outlives the track: statics end in reverse order
    static std::shared_ptr<const FuentePCM> f = [] {
        const auto origen = casa.raiz / "pista.wav";
        std::ofstream(origen) << "pista";
        const int64_t n = 44100 * segundosPista;
        std::vector<int16_t> datos(2 * n);
        for (int64_t k = 0; k < n; ++k) {
            const double t = double(k) / 44100;
            const double golpe = std::exp(-30 * std::fmod(t, 0.5)) * std::sin(2 * M_PI * 60 * t);
            const double v = 0.3 * golpe + 0.15 * std::sin(2 * M_PI * 220 * t) +
                             0.1 * std::sin(2 * M_PI * 1337 * t) +
                             0.05 * std::sin(2 * M_PI * 5000 * t);
            datos[2 * k] = int16_t(std::lround(32767 * v));
            datos[2 * k + 1] = int16_t(std::lround(32767 * v * 0.9));
        }
        std::ofstream pcm(Rutas::cache() / (Rutas::clave(origen) + ".pcm"), std::ios::binary);
        pcm.write(reinterpret_cast<const char*>(datos.data()), std::streamsize(datos.size() * 2));
        pcm.close();
        return FuentePCM::abrir(origen);
    }();
    return f;
}

// CPU seconds of this process's threads named `nombre`.
inline double cpuHilos(const std::string& nombre) {
    double total = 0;
    for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(t.path() / "comm");
        std::string n;
        std::getline(comm, n);
        if (n != nombre) continue;
        std::ifstream s(t.path() / "schedstat");
        double ns = 0;
        s >> ns;
        total += ns * 1e-9;
    }
    return total;
}

// The value at fraction p of the sorted values (the nearest rank); 0 for none.
inline double percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// Pins the process to two of the cores it may use, before any thread exists, so that every
// thread started later inherits the set; says on stderr which cores it took.
inline void dosNucleos() {
    cpu_set_t todos;
    CPU_ZERO(&todos);
    if (sched_getaffinity(0, sizeof todos, &todos) != 0) return;
    cpu_set_t dos;
    CPU_ZERO(&dos);
    int n = 0;
    std::string cuales;
    for (int c = 0; c < CPU_SETSIZE && n < 2; ++c)
        if (CPU_ISSET(c, &todos)) {
            CPU_SET(c, &dos);
            if (n++) cuales += ' ';
            cuales += std::to_string(c);
        }
    if (sched_setaffinity(0, sizeof dos, &dos) == 0)
        std::fprintf(stderr, "Núcleos: %s\n", cuales.c_str());
}

} // namespace tarvela::bench
