#include "soporte/ControladoresGL.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace tarvela::pruebas {

void retenerControladoresGL() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view ruta = info->dlpi_name ? info->dlpi_name : "";
            if (ruta.ends_with("_dri.so")) {
                // Not loaded anew (RTLD_NOLOAD): the one the driver loader opened is marked
                // never to be unloaded. The handle is left open on purpose.
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace tarvela::pruebas
