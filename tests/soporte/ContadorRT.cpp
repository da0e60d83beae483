#include "soporte/ContadorRT.h"

#include "audio/HiloRT.h"
#include "soporte/Sanitizador.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

// AddressSanitizer and ThreadSanitizer bring their own allocator and must own malloc and its
// kin: replacing them here would hand them memory they never allocated. Under them the
// allocations are counted through the allocator's hooks instead, and the other calls are
// handed on to their interceptors, which they need to see (ThreadSanitizer learns from them
// what orders threads).
#ifdef TARVELA_SANITIZADOR
// From the sanitizer runtime's interface (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}
#endif

namespace {

std::atomic<int64_t> asignaciones{0};
std::atomic<int64_t> bloqueos{0};

inline void asignacion() {
    if (tarvela::esHiloRT) asignaciones.fetch_add(1, std::memory_order_relaxed);
}
inline void bloqueo() {
    if (tarvela::esHiloRT) bloqueos.fetch_add(1, std::memory_order_relaxed);
}

template <typename F> F siguiente(const char* nombre) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nombre));
}

#ifdef TARVELA_SANITIZADOR
constexpr bool conSanitizador = true;

// The sanitizer calls these for every allocation and every release of a non-null pointer,
// whichever function made it (malloc, realloc, operator new...).
void alAsignar(const volatile void*, size_t) {
    asignacion();
}
void alLiberar(const volatile void*) {
    asignacion();
}
[[maybe_unused]] const bool ganchosInstalados =
    __sanitizer_install_malloc_and_free_hooks(alAsignar, alLiberar);
#else
constexpr bool conSanitizador = false;
#endif

// The sanitizer intercepts these to check their buffers or to follow file descriptors and
// sleeps: under it they are handed on, resolved at start; otherwise (or before that) they go
// straight to the system call.
//
// Under ThreadSanitizer the file calls are handed on by a jump, not a call: its interceptor
// then sees the caller's own return address, so a library's call stays the library's (the
// known reports ignore some libraries' calls by that address). Handed on by a call, it would
// be this file's, watched, while the same library's close is not: a number a library opened
// and another one reads (Mesa's file, then glib's own) would be reported as a race.
#if defined(__SANITIZE_THREAD__)
#define PASO_DIRECTO __attribute__((no_sanitize_thread, optimize("optimize-sibling-calls")))
#else
#define PASO_DIRECTO
#endif
using FnOpen = int (*)(const char*, int, ...);
using FnRead = ssize_t (*)(int, void*, size_t);
using FnWrite = ssize_t (*)(int, const void*, size_t);
using FnNanosleep = int (*)(const struct timespec*, struct timespec*);
using FnUsleep = int (*)(useconds_t);
const FnOpen openSanitizador = conSanitizador ? siguiente<FnOpen>("open") : nullptr;
const FnOpen open64Sanitizador = conSanitizador ? siguiente<FnOpen>("open64") : nullptr;
const FnRead readSanitizador = conSanitizador ? siguiente<FnRead>("read") : nullptr;
const FnWrite writeSanitizador = conSanitizador ? siguiente<FnWrite>("write") : nullptr;
const FnNanosleep nanosleepSanitizador =
    conSanitizador ? siguiente<FnNanosleep>("nanosleep") : nullptr;
const FnUsleep usleepSanitizador = conSanitizador ? siguiente<FnUsleep>("usleep") : nullptr;

using FnCondWait = int (*)(pthread_cond_t*, pthread_mutex_t*);
using FnCondTimed = int (*)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);
using FnCondClock = int (*)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);

} // namespace

namespace tarvela::pruebas {
ConteoRT conteoRT() {
    return {asignaciones.load(), bloqueos.load()};
}
void reiniciarConteoRT() {
    asignaciones = 0;
    bloqueos = 0;
}
} // namespace tarvela::pruebas

extern "C" {

#ifndef TARVELA_SANITIZADOR
void* malloc(size_t n) {
    asignacion();
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
    asignacion();
    return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) {
    asignacion();
    return __libc_realloc(p, n);
}
void free(void* p) {
    if (p) asignacion();
    __libc_free(p);
}
void* memalign(size_t a, size_t n) {
    asignacion();
    return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
    asignacion();
    return __libc_memalign(a, n);
}
int posix_memalign(void** p, size_t a, size_t n) {
    asignacion();
    *p = __libc_memalign(a, n);
    return *p ? 0 : 12; // ENOMEM
}
#endif

// open and open64 take their mode only with a file to create. Defined with it as a plain third
// argument (where the caller of a variadic function puts it too, and never read without
// O_CREAT or O_TMPFILE), so that they can hand on by a jump: a function that walks its own
// variadic arguments cannot.
int abrirDirecto(const char* ruta, int flags, mode_t modo) __asm__("open");
int abrirDirecto64(const char* ruta, int flags, mode_t modo) __asm__("open64");

PASO_DIRECTO int abrirDirecto(const char* ruta, int flags, mode_t modo) {
    bloqueo();
    if (!(flags & (O_CREAT | O_TMPFILE))) modo = 0;
    if (openSanitizador) return openSanitizador(ruta, flags, modo);
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, ruta, flags, modo));
}
PASO_DIRECTO int abrirDirecto64(const char* ruta, int flags, mode_t modo) {
    bloqueo();
    if (!(flags & (O_CREAT | O_TMPFILE))) modo = 0;
    if (open64Sanitizador) return open64Sanitizador(ruta, flags, modo);
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, ruta, flags, modo));
}
PASO_DIRECTO ssize_t read(int fd, void* b, size_t n) {
    bloqueo();
    if (readSanitizador) return readSanitizador(fd, b, n);
    return syscall(SYS_read, fd, b, n);
}
PASO_DIRECTO ssize_t write(int fd, const void* b, size_t n) {
    bloqueo();
    if (writeSanitizador) return writeSanitizador(fd, b, n);
    return syscall(SYS_write, fd, b, n);
}
int nanosleep(const struct timespec* t, struct timespec* resto) {
    bloqueo();
    if (nanosleepSanitizador) return nanosleepSanitizador(t, resto);
    return static_cast<int>(syscall(SYS_nanosleep, t, resto));
}
int usleep(useconds_t us) {
    bloqueo();
    if (usleepSanitizador) return usleepSanitizador(us);
    struct timespec t {
        static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000
    };
    return static_cast<int>(syscall(SYS_nanosleep, &t, nullptr));
}
// ThreadSanitizer must see a condition wait release its mutex and take it back, or it takes
// the mutex for held by the waiting thread all along: these are left to it, uncounted.
#ifndef __SANITIZE_THREAD__
int pthread_cond_wait(pthread_cond_t* c, pthread_mutex_t* m) {
    bloqueo();
    static FnCondWait real =
        reinterpret_cast<FnCondWait>(dlvsym(RTLD_NEXT, "pthread_cond_wait", "GLIBC_2.3.2"));
    if (!real) real = siguiente<FnCondWait>("pthread_cond_wait");
    return real(c, m);
}
int pthread_cond_timedwait(pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* t) {
    bloqueo();
    static FnCondTimed real =
        reinterpret_cast<FnCondTimed>(dlvsym(RTLD_NEXT, "pthread_cond_timedwait", "GLIBC_2.3.2"));
    if (!real) real = siguiente<FnCondTimed>("pthread_cond_timedwait");
    return real(c, m, t);
}
// The timed waits of std::condition_variable on the steady clock arrive here.
int pthread_cond_clockwait(pthread_cond_t* c, pthread_mutex_t* m, clockid_t reloj,
                           const struct timespec* t) {
    bloqueo();
    static const FnCondClock real = siguiente<FnCondClock>("pthread_cond_clockwait");
    return real(c, m, reloj, t);
}
#endif

} // extern "C"
