#pragma once

#include <cstddef>

namespace tarvela::pruebas {

// Compares n bytes with plain loads. Under AddressSanitizer every checked load also reads the
// shadow memory of its address, and the first read of a shadow page is a page fault of its
// own: a test that counts the page faults of reading some memory reads it with this, so that
// only the memory's own pages count. (memcmp would not do: the sanitizer intercepts it.)
__attribute__((noinline, no_sanitize_address)) inline bool
igualesSinSombra(const void* a, const void* b, size_t n) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    bool iguales = true;
    for (size_t k = 0; k < n; ++k)
        iguales &= x[k] == y[k];
    return iguales;
}

} // namespace tarvela::pruebas
