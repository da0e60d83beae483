/*
 * Generates tracks in memory, encodes them into biblioteca2.json and keeps both the list and the
 * folder until the process exits. The first call of entorno() does all this and also redirects
 * HOME, so a benchmark calls it before building its store and outside its timed loop. Later calls
 * return the same object, whose track list supplies ids and copies that match the file.
 */
#pragma once

// A library of 100,000 generated tracks, written once to a temporary folder, for the
// benchmarks of the library store.

#include "library/ArchivoBiblioteca.h"
#include "plataforma/escrituraAtomica.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace tarvela::bench {

namespace fs = std::filesystem;
constexpr int numPistas = 100000;

inline std::vector<Pista> generar() {
    // The fixed seed repeats the same tracks on each run. Values depend on the order of the draws,
    // so adding one shifts all that follow.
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
            // The two cues lie in 0 to 60 and 60 to 120, within even the shortest duration, 120.
            cues[0] = PuntoCue{u(azar) * 60, "", 0};
            cues[3] = PuntoCue{u(azar) * 60 + 60, "Drop", 3};
            p.cues = std::move(cues);
        }
        if (i % 5 == 0)
            p.loops = std::vector<std::optional<LoopGuardado>>{LoopGuardado{32, 40, "4"}};
        // Ratings cover 0 to 5: track 14 gets 2, track 42 gets 0.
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
        // The store also looks at the music and cache folders: keep them out of the
        // user's home.
        fs::create_directories(carpeta / "casa");
        setenv("HOME", (carpeta / "casa").c_str(), 1);
        // These variables would take precedence over HOME, so they are cleared too.
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            unsetenv(v);
        Guardado g;
        g.pistas = pistas;
        escribirAtomico(carpeta / "biblioteca2.json", archivoBiblioteca::codificar(g));
    }
    ~Entorno() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(carpeta, ec);
    }
};

inline Entorno& entorno() {
    static Entorno e;
    return e;
}

// The store needs an application object (its timers and hand-backs use the event loop).
inline int ejecutarConQt(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tarvela::bench
