#include "video/imagen/MemoriaRender.h"

#include "plataforma/Paginas.h"
#include "plataforma/Prioridad.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TARVELA_ENVENENAR(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TARVELA_DESENVENENAR(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TARVELA_ENVENENAR(p, n) ((void)(p), (void)(n))
#define TARVELA_DESENVENENAR(p, n) ((void)(p), (void)(n))
#endif

namespace tarvela {

namespace {

// Huge pages: the scratch range and the pictures are asked for in them, so that their first
// touch costs one fault per 2 MB.
constexpr std::size_t pagina2M = std::size_t(2) << 20;
// Address space reserved for scratch (no memory until used). A render that needs more gets
// the rest from the heap for that render alone.
constexpr std::size_t reservaMaxima = std::size_t(4) << 30;
// The range is opened for writing in steps of this much.
constexpr std::size_t pasoHabilitar = pagina2M;
// Pages made ready per call on the preparing thread: a shrink of the range waits at most
// for one such piece.
constexpr std::size_t trozoPreparar = std::size_t(8) << 20;
// Between two scratch blocks of one render, left unused (and poisoned under the address
// sanitizer) so that an overrun is caught.
constexpr std::size_t separacionBloques = 64;

std::size_t redondear(std::size_t n, std::size_t a) {
    return (n + a - 1) / a * a;
}

void* mapear(std::size_t bytes, int proteccion) {
    void* p = mmap(nullptr, bytes, proteccion, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

struct LiberaHeap {
    void operator()(uint8_t* p) const { std::free(p); }
};

} // namespace

struct MemoriaRender::Estado {
    // Scratch: [base, base + reservado) reserved, [base, base + habilitado) writable.
    uint8_t* base = nullptr;
    std::size_t reservado = 0;
    std::size_t habilitado = 0; // under m (the preparing thread reads it)
    std::size_t usado = 0;      // the rendering thread's alone
    std::vector<std::unique_ptr<uint8_t, LiberaHeap>> fuera; // beyond the reserve, one render

    std::mutex m;
    std::condition_variable hayTrabajo, listo;
    // What preparar() asked for.
    std::size_t objetivoScratch = 0;
    std::size_t bytesImagen = 0;
    int objetivoImagenes = 0;
    // What is ready.
    std::size_t preparado = 0; // scratch pages mapped, from base
    std::vector<void*> libres; // pictures of bytesImagen each
    bool ocupado = false;      // the preparing thread is at work
    bool salir = false;
    // Held while pages of the scratch range are made ready, so that the range does not
    // shrink under them.
    std::mutex poblando;

    Estado() {
        // Unused address space is cheap, but a limit on it (ulimit -v) may refuse much.
        for (std::size_t r = reservaMaxima; r >= (std::size_t(64) << 20) && !base; r /= 2) {
            if (void* p = mmap(nullptr, r + pagina2M, PROT_NONE,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
                p != MAP_FAILED) {
                // Aligned to a huge page; the slack at both ends is given back.
                const auto a = reinterpret_cast<uintptr_t>(p);
                const uintptr_t alineado = (a + pagina2M - 1) & ~(pagina2M - 1);
                if (alineado > a) munmap(p, alineado - a);
                munmap(reinterpret_cast<void*>(alineado + r), a + pagina2M - alineado);
                base = reinterpret_cast<uint8_t*>(alineado);
                reservado = r;
            }
        }
        if (base) madvise(base, reservado, MADV_HUGEPAGE);
    }
    ~Estado() {
        // The sanitizer's marks outlive the mapping: the addresses may next hold a stack.
        TARVELA_DESENVENENAR(base, habilitado);
        if (base) munmap(base, reservado);
        for (void* p : libres)
            munmap(p, bytesImagen);
    }

    // Opens the range for writing up to `hasta` bytes (under m).
    bool habilitar(std::size_t hasta) {
        if (hasta <= habilitado) return true;
        const std::size_t nuevo = std::min(reservado, redondear(hasta, pasoHabilitar));
        if (nuevo < hasta ||
            mprotect(base + habilitado, nuevo - habilitado, PROT_READ | PROT_WRITE) != 0)
            return false;
        TARVELA_ENVENENAR(base + habilitado, nuevo - habilitado);
        habilitado = nuevo;
        return true;
    }

    // Gives back the scratch range beyond `hasta` bytes (under m and poblando).
    void reducir(std::size_t hasta) {
        hasta = redondear(hasta, pasoHabilitar);
        if (hasta >= habilitado) return;
        TARVELA_DESENVENENAR(base + hasta, habilitado - hasta);
        // Mapping the range afresh drops its pages and its commitment at once.
        mmap(base + hasta, habilitado - hasta, PROT_NONE,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
        habilitado = hasta;
        preparado = std::min(preparado, hasta);
    }

    void devolver(float* p, std::size_t bytes) {
        {
            std::lock_guard g(m);
            if (!salir && bytes == bytesImagen && int(libres.size()) < objetivoImagenes) {
                libres.push_back(p);
                return;
            }
        }
        munmap(p, bytes);
    }

    bool pendiente() const {
        return preparado < std::min(objetivoScratch, habilitado) ||
               int(libres.size()) < objetivoImagenes;
    }

    void preparar() {
        std::unique_lock lk(m);
        for (;;) {
            ocupado = false;
            listo.notify_all();
            hayTrabajo.wait(lk, [&] { return salir || pendiente(); });
            if (salir) return;
            ocupado = true;
            const std::size_t fin = std::min(objetivoScratch, habilitado);
            if (preparado < fin) {
                const std::size_t a = preparado, b = std::min(fin, a + trozoPreparar);
                lk.unlock();
                {
                    // poblando before m, as everywhere: the range may have been cut back
                    // while neither was held, and cannot be while poblando is.
                    std::lock_guard p(poblando);
                    lk.lock();
                    const std::size_t hasta = std::min(b, habilitado);
                    lk.unlock();
                    if (a < hasta) prepararPaginas(base + a, hasta - a);
                }
                lk.lock();
                preparado = std::max(preparado, std::min(b, habilitado));
                continue;
            }
            const std::size_t bytes = bytesImagen;
            lk.unlock();
            void* p = mapear(bytes, PROT_READ | PROT_WRITE);
            if (p) {
                madvise(p, bytes, MADV_HUGEPAGE);
                prepararPaginas(p, bytes);
            }
            lk.lock();
            if (p && !salir && bytes == bytesImagen && int(libres.size()) < objetivoImagenes) {
                libres.push_back(p);
            } else {
                if (p) munmap(p, bytes);
                // Memory refused: no use trying again at once.
                if (!p) objetivoImagenes = int(libres.size());
            }
        }
    }
};

MemoriaRender::MemoriaRender() : estado_(std::make_shared<Estado>()) {}

MemoriaRender::~MemoriaRender() {
    {
        std::lock_guard g(estado_->m);
        estado_->salir = true;
    }
    estado_->hayTrabajo.notify_all();
    if (hilo_.joinable()) hilo_.join();
}

uint8_t* MemoriaRender::tomar(std::size_t bytes) {
    Estado& e = *estado_;
    const std::size_t inicio = redondear(e.usado, 64);
    if (e.base && bytes <= e.reservado && inicio <= e.reservado - bytes) {
        bool abierto = inicio + bytes <= e.habilitado;
        if (!abierto) {
            std::lock_guard g(e.m);
            abierto = e.habilitar(inicio + bytes);
        }
        if (abierto) {
            e.usado = inicio + bytes + separacionBloques;
            TARVELA_DESENVENENAR(e.base + inicio, bytes);
            return e.base + inicio;
        }
    }
    auto* p = static_cast<uint8_t*>(
        std::aligned_alloc(64, redondear(std::max<std::size_t>(bytes, 1), 64)));
    if (p) e.fuera.emplace_back(p);
    return p;
}

void MemoriaRender::terminar() {
    Estado& e = *estado_;
    TARVELA_ENVENENAR(e.base, std::min(e.usado, e.habilitado));
    e.usado = 0;
    e.fuera.clear();
}

std::shared_ptr<float[]> MemoriaRender::imagen(std::size_t floats) {
    if (floats == 0) return nullptr;
    const std::size_t bytes = redondear(floats * sizeof(float), pagina2M);
    void* p = nullptr;
    {
        std::lock_guard g(estado_->m);
        if (bytes == estado_->bytesImagen && !estado_->libres.empty()) {
            p = estado_->libres.back();
            estado_->libres.pop_back();
        }
    }
    if (p) {
        estado_->hayTrabajo.notify_one(); // another one made ready in its place
    } else {
        p = mapear(bytes, PROT_READ | PROT_WRITE);
        if (!p) return nullptr;
        madvise(p, bytes, MADV_HUGEPAGE);
    }
    std::shared_ptr<Estado> e = estado_;
    return std::shared_ptr<float[]>(static_cast<float*>(p),
                                    [e, bytes](float* q) { e->devolver(q, bytes); });
}

void MemoriaRender::preparar(std::size_t scratch, std::size_t floats, int bloques) {
    Estado& e = *estado_;
    const std::size_t bytes = redondear(floats * sizeof(float), pagina2M);
    std::vector<void*> sobran;
    {
        std::lock_guard p(e.poblando);
        std::lock_guard g(e.m);
        e.reducir(std::max(scratch, e.usado));
        if (e.base) e.habilitar(std::min(scratch, e.reservado));
        e.objetivoScratch = scratch;
        if (bytes != e.bytesImagen)
            sobran.swap(e.libres);
        else
            while (int(e.libres.size()) > bloques) {
                sobran.push_back(e.libres.back());
                e.libres.pop_back();
            }
        for (void* q : sobran)
            munmap(q, e.bytesImagen);
        e.bytesImagen = bytes;
        e.objetivoImagenes = floats > 0 ? bloques : 0;
        if (!hilo_.joinable() && e.pendiente())
            hilo_ = std::thread([s = estado_] {
                pthread_setname_np(pthread_self(), "dj.memoria");
                // Behind the frames: what it prepares is for a later frame, and the blocks
                // it replaces after an effect took some must not slow that effect's frames.
                prioridadFondo();
                s->preparar();
            });
    }
    e.hayTrabajo.notify_one();
}

void MemoriaRender::esperarPreparacion() {
    Estado& e = *estado_;
    std::unique_lock lk(e.m);
    if (!hilo_.joinable()) return;
    e.listo.wait(lk, [&] { return e.salir || (!e.ocupado && !e.pendiente()); });
}

std::size_t MemoriaRender::retenida() const {
    std::lock_guard g(estado_->m);
    return estado_->habilitado + estado_->libres.size() * estado_->bytesImagen;
}

} // namespace tarvela
