#include "plataforma/ReservaImagenes.h"

#include <memory>
#include <new>

namespace tarvela {

namespace {

constexpr std::size_t alineacion = 64;

struct Pixeles {
    uint8_t* datos;
    explicit Pixeles(std::size_t bytes)
        : datos(static_cast<uint8_t*>(::operator new[](bytes, std::align_val_t(alineacion)))) {}
    ~Pixeles() { ::operator delete[](datos, std::align_val_t(alineacion)); }
    Pixeles(const Pixeles&) = delete;
    Pixeles& operator=(const Pixeles&) = delete;
};

} // namespace

ImagenBGRA ReservaImagenes::tomar(int ancho, int alto) {
    if (ancho <= 0 || alto <= 0) return {};
    if (ancho != ancho_ || alto != alto_) {
        imagenes_.clear();
        ancho_ = ancho;
        alto_ = alto;
    }
    for (const ImagenBGRA& i : imagenes_)
        if (i.dueno.use_count() == 1) {
            // The last holder's reads happen before its release of the count. Taking and
            // dropping a reference here ends in an acquiring decrement of that same count,
            // which orders them before our writes to the reused pixels (a fence would too,
            // but ThreadSanitizer cannot follow fences).
            { const std::shared_ptr<void> orden = i.dueno; }
            return i;
        }
    if (int(imagenes_.size()) >= maximo_) return {};
    const ptrdiff_t paso = (ptrdiff_t(ancho) * 4 + alineacion - 1) / alineacion * alineacion;
    auto p = std::make_shared<Pixeles>(std::size_t(paso) * std::size_t(alto));
    ImagenBGRA i;
    i.datos = p->datos;
    i.dueno = std::move(p);
    i.ancho = ancho;
    i.alto = alto;
    i.paso = paso;
    imagenes_.push_back(i);
    return i;
}

} // namespace tarvela
