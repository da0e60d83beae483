#include "plataforma/Paginas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tarvela {

namespace {

uintptr_t tamanoPagina() {
    static const uintptr_t p = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    return p;
}

} // namespace

void tocarPaginas(const void* inicio, size_t bytes) {
    if (bytes == 0) return;
    const uintptr_t pagina = tamanoPagina();
    const uintptr_t ini = reinterpret_cast<uintptr_t>(inicio);
    const uintptr_t fin = ini + bytes;
    const uintptr_t base = ini & ~(pagina - 1);
    (void)madvise(reinterpret_cast<void*>(base), fin - base, MADV_WILLNEED);
    // A volatile read is always made, even when its value is unused.
    for (uintptr_t a = ini; a < fin; a = (a & ~(pagina - 1)) + pagina)
        (void)*reinterpret_cast<const volatile unsigned char*>(a);
}

void traerPaginas(const void* inicio, size_t bytes) {
    if (bytes == 0) return;
    const uintptr_t pagina = tamanoPagina();
    const uintptr_t ini = reinterpret_cast<uintptr_t>(inicio);
    const uintptr_t base = ini & ~(pagina - 1);
#ifdef MADV_POPULATE_READ
    if (madvise(reinterpret_cast<void*>(base), ini + bytes - base, MADV_POPULATE_READ) == 0) return;
    // Any other failure means pages that cannot be read (past the end of a truncated file):
    // touching them would stop the process.
    if (errno != EINVAL) return;
#endif
    tocarPaginas(inicio, bytes);
}

void prepararPaginas(void* inicio, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (bytes == 0) return;
    const uintptr_t pagina = tamanoPagina();
    const uintptr_t ini = reinterpret_cast<uintptr_t>(inicio);
    const uintptr_t base = ini & ~(pagina - 1);
    (void)madvise(reinterpret_cast<void*>(base), ini + bytes - base, MADV_POPULATE_WRITE);
#else
    (void)inicio;
    (void)bytes;
#endif
}

} // namespace tarvela
