/*
 * Builds the standard decoding and analysis steps, and completes a partly filled pair from them.
 */
#include "decks/ProcesoCarga.h"

#include "audio/Rutas.h"

namespace tarvela {

ProcesoCarga ProcesoCarga::real() {
    ProcesoCarga p;
    p.abrir = [](const std::filesystem::path& archivo) { return FuentePCM::abrir(archivo); };
    p.analizar = [](const FuentePCM& fuente, const std::filesystem::path& archivo) {
        return tarvela::analizar(fuente, Rutas::clave(archivo));
    };
    return p;
}

ProcesoCarga ProcesoCarga::completado() const {
    ProcesoCarga p = real();
    // An empty std::function tests false, so with only abrir set, analizar stays the real one.
    if (abrir) p.abrir = abrir;
    if (analizar) p.analizar = analizar;
    return p;
}

} // namespace tarvela
