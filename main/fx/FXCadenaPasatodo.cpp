/*
 * Allocates the stage memory once; clearing it also drops the stored feedback sample.
 */
#include "fx/FXCadenaPasatodo.h"

#include <cstring>

namespace tarvela {

FXCadenaPasatodo::FXCadenaPasatodo(int n)
    : capacidad(n), etapas(n), z_(std::make_unique<float[]>(n)) {}

void FXCadenaPasatodo::limpiar() {
    std::memset(z_.get(), 0, sizeof(float) * capacidad);
    ultimo = 0;
}

} // namespace tarvela
