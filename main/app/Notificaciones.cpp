/*
 * Holds the program's one Notificaciones object, built on the first centro() call.
 */
#include "app/Notificaciones.h"

namespace tarvela {

Notificaciones& Notificaciones::centro() {
    static Notificaciones n;
    return n;
}

} // namespace tarvela
