/*
 * Turns off the session bus for this process when neither the environment nor the runtime
 * directory offers one; empty variables count as unset.
 */
#include "plataforma/BusSesion.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace tarvela {

void noLanzarBusDeSesion() {
    if (const char* d = std::getenv("DBUS_SESSION_BUS_ADDRESS"); d && *d) return;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) {
        struct stat s {};
        if (::stat((std::string(r) + "/bus").c_str(), &s) == 0 && S_ISSOCK(s.st_mode)) return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace tarvela
