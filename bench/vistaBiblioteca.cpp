// The library pane over a large library: 100,000 tracks below one root folder of 1,000
// folders (made in a temporary folder), 100 playlists and 50 history sessions. The library
// announces every assignment alike, so the sidebar must tell what touches its rows:
//   - a change that touches no row (the analysis counter), with the event loop run after it
//     so that any redraw it asked for is paid too;
//   - a change of the folder counts (the root's and one folder's), and the redraw of its rows;
//   - the pane made and shown: its first complete paint.
// Each figure is the main thread's CPU time.

#include "ui/library/VistaBiblioteca.h"
#include "bibliotecaGenerada.h"
#include "decks/Motor.h"
#include "library/Biblioteca.h"
#include "medida.h"
#include "plataforma/AlmacenAjustes.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace tarvela {
namespace {

namespace fs = std::filesystem;

constexpr int numCarpetas = 1000;
constexpr int numPlaylists = 100;
constexpr int numSesiones = 50;

struct Escena {
    fs::path carpeta;
    QString raiz;
    std::unique_ptr<Motor> motor;

    Escena() {
        char plantilla[] = "/tmp/tarvela-bench-XXXXXX";
        if (!mkdtemp(plantilla)) std::abort();
        carpeta = plantilla;
        // The library also looks at the music folder: keep it out of the user's home.
        fs::create_directories(carpeta / "casa");
        setenv("HOME", (carpeta / "casa").c_str(), 1);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            unsetenv(v);
        raiz = QString::fromStdString((carpeta / "Música").string());
        for (int i = 0; i < numCarpetas; ++i)
            fs::create_directories(carpeta / "Música" / ("Artista " + std::to_string(i)));

        Guardado g;
        g.pistas = bench::generar();
        for (size_t i = 0; i < g.pistas.size(); ++i) {
            Pista& p = g.pistas[i];
            p.ruta =
                QString("%1/Artista %2/%3").arg(raiz).arg(i % 977).arg(p.ruta.section('/', -1));
        }
        g.carpetas = {raiz};
        std::mt19937 azar(38);
        std::uniform_int_distribution<size_t> cualquiera(0, g.pistas.size() - 1);
        for (int i = 0; i < numPlaylists; ++i) {
            Playlist p{QUuid::createUuid(), QString("Playlist %1").arg(i), {}};
            for (int k = 0; k < 50; ++k)
                p.pistas.push_back(g.pistas[cualquiera(azar)].id);
            g.playlists.push_back(std::move(p));
        }
        for (int i = 0; i < numSesiones; ++i) {
            Sesion s{
                QUuid::createUuid(), QString("Sesión %1").arg(i), Fecha{7.6e8 + i * 86400.0}, {}};
            for (int k = 0; k < 20; ++k) {
                const Pista& p = g.pistas[cualquiera(azar)];
                s.entradas.push_back(
                    {QUuid::createUuid(), p.id, p.titulo, p.artista, Fecha{7.6e8 + k * 300.0}, 0});
            }
            g.sesiones.push_back(std::move(s));
        }
        escribirAtomico(carpeta / "biblioteca2.json", archivoBiblioteca::codificar(g));

        EntornoMotor e;
        e.carpetaDatos = carpeta;
        e.ajustes = std::make_shared<AlmacenMemoria>();
        e.temporizador = false;
        motor = std::make_unique<Motor>(std::move(e));
        // The start's rescan builds the folder tree and imports the root (nothing new).
        Biblioteca& b = motor->biblioteca();
        while (b.raices().empty() || b.importando())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        // The save the new session asked for is written now, not inside a measurement.
        b.guardarYa();
    }
    ~Escena() {
        motor.reset();
        std::error_code ec;
        fs::remove_all(carpeta, ec);
    }
};

Escena* actual = nullptr; // made in main, while the application object lives

Escena& escena() {
    return *actual;
}

std::unique_ptr<VistaBiblioteca> panelMostrado() {
    Motor& m = *escena().motor;
    auto v = std::make_unique<VistaBiblioteca>(m, m.biblioteca());
    v->resize(1440, 400);
    v->show();
    QCoreApplication::processEvents();
    return v;
}

void BM_CambioSinFilas(benchmark::State& estado) {
    Biblioteca& b = escena().motor->biblioteca();
    const auto v = panelMostrado();
    int n = 0;
    for (auto _ : estado) {
        const double t = bench::cpuHilo();
        b.ponerAnalizando(++n % 3);
        QCoreApplication::processEvents();
        estado.SetIterationTime(bench::cpuHilo() - t);
    }
}
BENCHMARK(BM_CambioSinFilas)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CambioDeConteo(benchmark::State& estado) {
    Biblioteca& b = escena().motor->biblioteca();
    const auto v = panelMostrado();
    // An import of one track into "Artista 1" changes its count and the root's.
    const QHash<QString, int> antes = b.conteo();
    QHash<QString, int> despues = antes;
    const QString artista = escena().raiz + "/Artista 1";
    despues[artista] += 1;
    despues[escena().raiz] += 1;
    bool ida = true;
    for (auto _ : estado) {
        const double t = bench::cpuHilo();
        b.ponerConteo(ida ? despues : antes);
        QCoreApplication::processEvents();
        estado.SetIterationTime(bench::cpuHilo() - t);
        ida = !ida;
    }
    b.ponerConteo(antes);
}
BENCHMARK(BM_CambioDeConteo)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PrimerPintado(benchmark::State& estado) {
    for (auto _ : estado) {
        const double t = bench::cpuHilo();
        auto v = panelMostrado();
        estado.SetIterationTime(bench::cpuHilo() - t);
        estado.PauseTiming();
        v.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_PrimerPintado)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
} // namespace tarvela

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    auto escena = std::make_unique<tarvela::Escena>();
    tarvela::actual = escena.get();
    {
        // The first pane of the process also loads the fonts and styles it draws with.
        const double t = tarvela::bench::cpuHilo();
        const auto v = tarvela::panelMostrado();
        std::fprintf(stderr, "Primer panel del proceso: %.1f ms de CPU del hilo principal\n",
                     1000 * (tarvela::bench::cpuHilo() - t));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
