#include "video/imagen/Acumulador.h"

#include "video/imagen/Caja.h"

#include <utility>

namespace tarvela {

namespace {

// A picture larger than this is not kept: 256 MB of floats, 4096 × 4096.
constexpr long maxPixeles = long(1) << 24;

} // namespace

Acumulador::Acumulador(const Rectangulo& extension) : extension_(extension) {}

bool Acumulador::poner(const Imagen& i, ContextoRender& ctx) {
    const img::Caja c = img::cajaDe(extension_);
    if (c.vacia() || c.esInfinita() || long(c.ancho()) * c.alto() > maxPixeles) return false;
    const std::size_t n = std::size_t(c.ancho()) * std::size_t(c.alto()) * 4;
    // A block that only this accumulator holds may be written over.
    std::shared_ptr<float[]>* libre = nullptr;
    for (auto& b : bloques_)
        if (!b || b.use_count() == 1) {
            libre = &b;
            if (b) break;
        }
    if (!libre) libre = &bloques_[0];
    if (!*libre || libre->use_count() > 1) {
        std::shared_ptr<float[]> p = ctx.memoriaImagen(n);
        if (!p) return false;
        *libre = std::move(p);
    }
    const std::ptrdiff_t paso = std::ptrdiff_t(c.ancho()) * 16;
    ctx.renderizarFlotante(i, extension_, libre->get(), paso);
    imagen_ = Imagen::desdeMemoria(*libre, libre->get(), c.ancho(), c.alto(), paso,
                                   Imagen::Formato::flotante, c.x0, c.y0);
    return true;
}

} // namespace tarvela
