/*
 * Keeps one flag object, built on first use, storing each value before announcing it.
 */
#include "video/SalidaPantalla.h"

namespace tarvela {

SalidaPantalla& SalidaPantalla::compartida() {
    static SalidaPantalla s;
    return s;
}

void SalidaPantalla::ponerAbierta(bool v) {
    abierta_ = v;
    emit cambio();
}

} // namespace tarvela
