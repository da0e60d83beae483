#include "plataforma/RetencionPaginas.h"

#include "plataforma/Paginas.h"
#include "plataforma/Prioridad.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace tarvela {

namespace {

// Locked pages can never be taken back, whatever else the system needs: tracks stop being
// locked past a quarter of the machine's memory (long mixes on four decks) and are looked
// after instead.
size_t topeBloqueo() {
    const long paginas = sysconf(_SC_PHYS_PAGES), tamano = sysconf(_SC_PAGESIZE);
    return paginas > 0 && tamano > 0 ? size_t(paginas) * size_t(tamano) / 4 : 0;
}

} // namespace

RetencionPaginas& RetencionPaginas::compartida() {
    static RetencionPaginas* const r = new RetencionPaginas(Opciones{});
    return *r;
}

RetencionPaginas::RetencionPaginas(Opciones opciones) : opciones_(opciones) {}

RetencionPaginas::~RetencionPaginas() {
    {
        std::lock_guard l(candado_);
        fin_ = true;
    }
    aviso_.notify_all();
    if (hilo_.joinable()) hilo_.join();
}

bool RetencionPaginas::retener(const void* inicio, size_t bytes) {
    if (bytes == 0) return false;
    static const size_t tope = topeBloqueo();
    bool bloquear = false;
    {
        std::lock_guard l(candado_);
        bloquear = opciones_.bloquear && bloqueados_ + bytes <= tope;
        if (bloquear) bloqueados_ += bytes; // held while mlock runs
    }
    // mlock would bring the pages in and map them too, but not where a runtime stands in for
    // it (the sanitizers make it do nothing); it fails as a whole past the process's limit.
    traerPaginas(inicio, bytes);
    const bool bloqueado = bloquear && ::mlock(inicio, bytes) == 0;
    std::lock_guard l(candado_);
    if (bloquear && !bloqueado) bloqueados_ -= bytes;
    rangos_.push_back({inicio, bytes, bloqueado});
    if (!bloqueado) {
        ++repasados_;
        if (!hilo_.joinable()) hilo_ = std::thread([this] { bucle(); });
        aviso_.notify_all();
    }
    return bloqueado;
}

void RetencionPaginas::soltar(const void* inicio) {
    std::lock_guard l(candado_);
    const auto it = std::find_if(rangos_.begin(), rangos_.end(),
                                 [inicio](const Rango& r) { return r.inicio == inicio; });
    if (it == rangos_.end()) return;
    if (it->bloqueado) {
        ::munlock(it->inicio, it->bytes);
        bloqueados_ -= it->bytes;
    } else
        --repasados_;
    rangos_.erase(it);
}

void RetencionPaginas::repasar() {
    std::lock_guard l(candado_);
    repasarConCandado();
}

// Under the lock: a range is never brought in again while its owner unmaps it.
void RetencionPaginas::repasarConCandado() {
    for (const Rango& r : rangos_)
        if (!r.bloqueado) traerPaginas(r.inicio, r.bytes);
}

void RetencionPaginas::bucle() {
    pthread_setname_np(pthread_self(), "dj.paginas");
    prioridadFondo();
    std::unique_lock l(candado_);
    while (!fin_) {
        if (repasados_ == 0) {
            aviso_.wait(l, [this] { return fin_ || repasados_ > 0; });
            continue;
        }
        aviso_.wait_for(l, opciones_.periodo, [this] { return fin_; });
        if (!fin_) repasarConCandado();
    }
}

} // namespace tarvela
