#pragma once

// Tiny pictures for the image pipeline's tests: written and read as rows top first, pixels as
// {B, G, R, A} bytes, as in memory.

#include "video/imagen/ContextoRender.h"
#include "video/imagen/Imagen.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

namespace tarvela::pruebas {

// One pixel as it lies in memory.
struct P {
    uint8_t b = 0, g = 0, r = 0, a = 0;
    bool operator==(const P&) const = default;
    friend void PrintTo(const P& p, std::ostream* o) {
        *o << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
    }
};
static_assert(sizeof(P) == 4);

// An opaque grey, and a colour given as red, green, blue, alpha (premultiplied).
inline P gris(uint8_t v) {
    return {v, v, v, 255};
}
inline P rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return {b, g, r, a};
}
inline constexpr P transparente{};

struct Pixeles {
    int ancho = 0, alto = 0;
    std::vector<P> p; // rows top first

    // Pixel (x, y) of the plane, y up, for a picture whose bottom-left pixel is (x0, y0).
    P en(int x, int y, int x0 = 0, int y0 = 0) const {
        return p[std::size_t((alto - 1 - (y - y0)) * ancho + (x - x0))];
    }
    bool operator==(const Pixeles&) const = default;
};

// A picture with extent (x, y, ancho, alto) from rows top first; `opaca` marks it known to
// be opaque, as a clip's decoded frame is.
inline Imagen imagenDe(int ancho, int alto, const std::vector<P>& filas, int x = 0, int y = 0,
                       bool opaca = false) {
    auto b = std::shared_ptr<BufferBGRA>(BufferBGRA::crear(ancho, alto));
    for (int r = 0; r < alto; ++r)
        for (int i = 0; i < ancho; ++i)
            std::memcpy(b->fila(r) + 4 * i, &filas[std::size_t(r * ancho + i)], 4);
    const uint8_t* datos = b->datos();
    const std::ptrdiff_t paso = b->paso();
    return Imagen::desdeMemoria(std::move(b), datos, ancho, alto, paso, Imagen::Formato::bgra8, x,
                                y, opaca);
}

// A float picture (kept as floats through the kernels) from B, G, R, A values, rows top
// first.
inline Imagen imagenFlotante(int ancho, int alto, std::vector<float> valores, int x = 0,
                             int y = 0) {
    auto m = std::make_shared<std::vector<float>>(std::move(valores));
    return Imagen::desdeMemoria(m, m->data(), ancho, alto, std::ptrdiff_t(ancho) * 16,
                                Imagen::Formato::flotante, x, y);
}

// The pixels of the image over the box (x, y, ancho, alto), rows top first.
inline Pixeles render(ContextoRender& c, const Imagen& img, int x, int y, int ancho, int alto) {
    Pixeles out{ancho, alto, std::vector<P>(std::size_t(ancho * alto))};
    c.renderizar(img, Rectangulo::de(x, y, ancho, alto), reinterpret_cast<uint8_t*>(out.p.data()),
                 ancho * 4);
    return out;
}

// The same as floats, B, G, R, A per pixel, rows top first.
inline std::vector<float> renderFlotante(ContextoRender& c, const Imagen& img, int x, int y,
                                         int ancho, int alto) {
    std::vector<float> out(std::size_t(ancho * alto * 4));
    c.renderizarFlotante(img, Rectangulo::de(x, y, ancho, alto), out.data(),
                         std::ptrdiff_t(ancho) * 16);
    return out;
}

inline std::ostream& operator<<(std::ostream& o, const Pixeles& px) {
    o << px.ancho << "x" << px.alto << " [";
    for (std::size_t i = 0; i < px.p.size(); ++i) {
        if (i % std::size_t(px.ancho) == 0) o << "\n ";
        const P& v = px.p[i];
        o << " (" << int(v.r) << "," << int(v.g) << "," << int(v.b) << "," << int(v.a) << ")";
    }
    return o << " ]";
}

} // namespace tarvela::pruebas
