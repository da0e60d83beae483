#include "video/SalidaPantalla.h"

namespace tarvela {

SalidaPantalla& SalidaPantalla::compartida() {
    static SalidaPantalla s;
    return s;
}

} // namespace tarvela
