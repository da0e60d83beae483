#pragma once

#include <cstddef>

namespace tarvela::pruebas {

// Memory read and written with plain accesses. Under AddressSanitizer or ThreadSanitizer every
// checked access also reads the shadow memory of its address, and the first read of a shadow page
// is a page fault of its own: a test that counts the page faults of touching some memory touches it
// with these, so that only the memory's own pages count. (memcmp and memset would not do: the
// sanitizer intercepts them. The accesses are volatile so that the compiler cannot turn the
// loops into those calls.)

__attribute__((noinline, no_sanitize_address, no_sanitize_thread)) inline bool
igualesSinSombra(const void* a, const void* b, size_t n) {
    const volatile auto* x = static_cast<const unsigned char*>(a);
    const volatile auto* y = static_cast<const unsigned char*>(b);
    bool iguales = true;
    for (size_t k = 0; k < n; ++k)
        iguales &= x[k] == y[k];
    return iguales;
}

__attribute__((noinline, no_sanitize_address, no_sanitize_thread)) inline void
llenarSinSombra(void* p, unsigned char valor, size_t n) {
    volatile auto* x = static_cast<unsigned char*>(p);
    for (size_t k = 0; k < n; ++k)
        x[k] = valor;
}

} // namespace tarvela::pruebas
