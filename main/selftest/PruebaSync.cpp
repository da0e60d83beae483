#include "selftest/PruebaSync.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "selftest/Arnes.h"

#include <utility>

namespace tarvela {

namespace {

constexpr double maestroSync = 0.5;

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
    b.toqueSync();
    esperar(0.1);
    b.toqueSync();
    esperar(1.0);

    if (!empezarGrabacion(m, *formato, consola)) return 1;
    esperar(4.0);
    const bool entregada = entregarGrabacion(m, salida, consola);

    m.detenerTodo();
    return entregada ? 0 : 1;
}

} // namespace tarvela
