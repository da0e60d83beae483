/*
 * Lends out buffers of one size and takes them back through the deleter of the shared_ptr it
 * returns. The free list, the count and the closed flag sit in a shared Estado that deleters hold
 * only weakly, so a buffer may outlive the pool.
 */
#include "video/imagen/PoolBuffers.h"

#include <mutex>
#include <vector>

namespace tarvela {

struct PoolBuffers::Estado {
    std::mutex candado;
    std::vector<std::unique_ptr<BufferBGRA>> libres;
    int creados = 0;
    bool cerrado = false;
};

PoolBuffers::PoolBuffers(int ancho, int alto)
    : ancho_(ancho), alto_(alto), estado_(std::make_shared<Estado>()) {}

// A deleter that has already locked its weak_ptr can keep Estado alive past this point; cerrado
// stops it from refilling the list.
PoolBuffers::~PoolBuffers() {
    std::lock_guard g(estado_->candado);
    estado_->cerrado = true;
    estado_->libres.clear();
}

std::shared_ptr<BufferBGRA> PoolBuffers::tomar() {
    std::unique_ptr<BufferBGRA> b;
    {
        std::lock_guard g(estado_->candado);
        if (!estado_->libres.empty()) {
            b = std::move(estado_->libres.back());
            estado_->libres.pop_back();
        }
    }
    if (!b) {
        // Made outside the lock, so other threads need not wait for it.
        b = BufferBGRA::crear(ancho_, alto_);
        if (!b) return nullptr;
        std::lock_guard g(estado_->candado);
        ++estado_->creados;
    }
    // The buffer goes back to the free list when its last holder drops it, unless the pool
    // has been closed or already keeps enough.
    std::weak_ptr<Estado> debil = estado_;
    return std::shared_ptr<BufferBGRA>(b.release(), [debil](BufferBGRA* p) {
        // Owns p on every path, so a buffer not pushed back is deleted, after the mutex is
        // released.
        std::unique_ptr<BufferBGRA> dueno(p);
        if (auto e = debil.lock()) {
            std::lock_guard g(e->candado);
            if (!e->cerrado && int(e->libres.size()) < maxLibres)
                e->libres.push_back(std::move(dueno));
        }
    });
}

int PoolBuffers::creados() const {
    std::lock_guard g(estado_->candado);
    return estado_->creados;
}

int PoolBuffers::libres() const {
    std::lock_guard g(estado_->candado);
    return int(estado_->libres.size());
}

} // namespace tarvela
