#pragma once

// Any thread: deformations are immutable once made; mapear() runs on the pool's threads.

#include "video/imagen/Imagen.h"
#include "video/imagen/Nodo.h"

#include <string>
#include <vector>

namespace tarvela {

// A deformation of the plane for the warp kernels (pinch, twirl, kaleidoscope, …): for each
// output point, the input point shown there, sampled bilinearly (nearest after
// conMuestreoCercano()). The sample points of a render are kept as a map and reused by the
// next renders while clave() and the region stay the same, so a still warp costs only its
// sampling.
class Deformacion {
public:
    virtual ~Deformacion() = default;

    // The kind and every parameter of the mapping: two deformations with the same key map
    // every point alike.
    virtual std::string clave() const = 0;
    // The input point (qx, qy) shown at output point (x, y). A non-finite point shows
    // transparency.
    virtual void mapear(double x, double y, double& qx, double& qy) const = 0;
    // The output's extent for an input of that extent (default: the whole plane; a
    // deformation that shows nothing outside some rectangle, such as a perspective
    // transform, says so here and the region of interest shrinks to it).
    virtual Rectangulo extension(const Rectangulo& entrada) const {
        (void)entrada;
        return Rectangulo::infinito();
    }
};

// The input seen through the deformation, over the deformation's extent; where a sample
// point falls outside the input's extent it takes the input's transparency (or its edge, for
// a clamped input).
Imagen deformar(const Imagen& entrada, std::shared_ptr<const Deformacion> d);

namespace img {

// The sample points of a deformation over a box of output pixels, two floats per pixel,
// rows bottom first, and the box of input pixels they need.
class MapaDeformacion {
public:
    Caja caja;
    Caja necesaria;
    std::vector<float> puntos;

    const float* fila(int y) const {
        return puntos.data() + 2 * (std::size_t(y - caja.y0) * std::size_t(caja.ancho()));
    }
};

} // namespace img
} // namespace tarvela
