#include "video/ProcesadorVisual.h"

namespace tarvela {

// A stand-in until the effects exist: every effect leaves the picture unchanged.

ProcesadorVisual::ProcesadorVisual() = default;

void ProcesadorVisual::reiniciar() {}

Imagen ProcesadorVisual::aplicar(const Imagen& imagen, EfectoVisual, double, double, double,
                                 const NivelesAudio&, double, Tamano) {
    return imagen;
}

} // namespace tarvela
