#pragma once

// Any thread: plain values.

namespace tarvela {

// The anchor of a layer on a 3 × 3 grid: column = raw value mod 3 (left, centre, right),
// row = raw value div 3 (top, middle, bottom). The layer records store the raw value.
enum class AlineacionCapa {
    arribaIzq = 0,
    arriba = 1,
    arribaDer = 2,
    izq = 3,
    centro = 4,
    der = 5,
    abajoIzq = 6,
    abajo = 7,
    abajoDer = 8
};

} // namespace tarvela
