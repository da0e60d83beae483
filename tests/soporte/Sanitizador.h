#pragma once

// TARVELA_SANITIZADOR is defined in the builds run under AddressSanitizer or
// ThreadSanitizer, whose runtimes stand in for some system calls (allocation, mlock).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVELA_SANITIZADOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVELA_SANITIZADOR 1
#endif
#endif
