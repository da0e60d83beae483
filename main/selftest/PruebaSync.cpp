/*
 * Loads two tracks on a new engine, plays both with the crossfader centred, syncs deck B to deck A
 * and records the mix until a frame count is reached. The output is checked before the engine
 * exists, and the recording is handed over only once it holds all its frames.
 */
#include "selftest/PruebaSync.h"

#include "audio/unidades.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tarvela {

namespace {

constexpr double maestroSync = 0.5;
// The recording: four seconds of the mix, counted in its frames, not by the clock.
constexpr int64_t cuadrosGrabacion = 4 * static_cast<int64_t>(frecuenciaMotor);
// How long the recording may take to gather them on a machine too busy to keep pace.
constexpr double esperaMaximaGrabacion = 60;

} // namespace

int pruebaSync(const QString& pistaA, const QString& pistaB, const QString& salida,
               std::FILE* consola) {
    const auto formato = formatoDeSalidas({salida}, {pistaA, pistaB}, usoPruebaSync, consola);
    if (!formato) return 2;
    auto motor = crearMotor(maestroSync);
    Motor& m = *motor;
    Deck& a = m.deck(0);
    Deck& b = m.deck(1);
    cargarPista(a, pistaA);
    cargarPista(b, pistaB);
    // Both loads were requested before either is waited for, so neither request depends on the
    // other's outcome.
    for (const auto& [d, ruta] : {std::pair<Deck*, QString>{&a, pistaA}, {&b, pistaB}})
        if (!esperarCarga(*d)) {
            imprimir(consola, motivoSinCarga(*d, ruta));
            return 1;
        }

    m.ponerCrossfader(0);
    a.buscar(3);
    b.buscar(7);
    if (variablePresente("SIN_KEYLOCK")) b.ponerKeyLock(false);
    a.reproducir();
    b.reproducir();
    esperar(1.0);
    // The same two presses, 0.1 s apart, after which PruebaMotor::sincronia() checks tempo and
    // beats.
    b.toqueSync();
    esperar(0.1);
    b.toqueSync();
    esperar(1.0);

    if (!empezarGrabacion(m, *formato, consola)) return 1;
    Grabadora& g = m.grabadora();
    g.limitar(cuadrosGrabacion);
    using Reloj = std::chrono::steady_clock;
    const auto limite = Reloj::now() + std::chrono::duration_cast<Reloj::duration>(
                                           std::chrono::duration<double>(esperaMaximaGrabacion));
    while (g.cuadros() < cuadrosGrabacion && Reloj::now() < limite)
        esperar(0.05);
    // Tests the frames and not the clock, so a recording completed just as the time ran out still
    // counts.
    if (g.cuadros() < cuadrosGrabacion) {
        imprimir(consola, QStringLiteral("La grabación no reunió sus cuatro segundos"));
        m.terminarGrabacion();
        if (const auto archivo = m.archivoGrabacion()) {
            // With the error code a failed removal does not throw, and the engine is still stopped
            // below.
            std::error_code ec;
            std::filesystem::remove(*archivo, ec);
        }
        m.detenerTodo();
        return 1;
    }
    const bool entregada = entregarGrabacion(m, salida, consola);

    m.detenerTodo();
    return entregada ? 0 : 1;
}

} // namespace tarvela
