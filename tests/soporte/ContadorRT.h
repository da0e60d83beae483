#pragma once

// Counts what the render thread must never do. Every allocation function and the usual
// blocking calls (file I/O, sleeping, waiting on a condition) are replaced in the test
// binaries; while `esHiloRT` is set on the calling thread they are counted. Under
// AddressSanitizer or ThreadSanitizer, which own the allocation functions, allocations are
// counted through their allocator's hooks, and under ThreadSanitizer condition waits are not
// counted: it must see them itself.

#include <cstdint>

namespace tarvela::pruebas {

struct ConteoRT {
    int64_t asignaciones = 0; // malloc, calloc, realloc, free, operator new/delete...
    int64_t bloqueos = 0;     // open, read, write, sleep, condition waits
};

#if defined(__SANITIZE_THREAD__)
inline constexpr bool cuentaEsperasDeCondicion = false;
#else
inline constexpr bool cuentaEsperasDeCondicion = true;
#endif

ConteoRT conteoRT();
void reiniciarConteoRT();

} // namespace tarvela::pruebas
