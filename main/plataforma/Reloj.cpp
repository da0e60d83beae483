/*
 * Gives both clocks' readings as fractional seconds; pared() moves system_clock's origin to the
 * 2001 reference date by subtracting segundosHastaReferencia.
 */
#include "plataforma/Reloj.h"

#include <chrono>

namespace tarvela {

double RelojSistema::monotono() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double RelojSistema::pared() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
               .count() -
           segundosHastaReferencia;
}

} // namespace tarvela
