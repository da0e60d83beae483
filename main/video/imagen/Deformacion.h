#pragma once

// Any thread: deformations are immutable once made; mapear(), mapearFila() and
// mapearPuntos() run on the pool's threads.

#include "video/imagen/Imagen.h"
#include "video/imagen/Nodo.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

// A deformation of the plane for the warp kernels (pinch, twirl, kaleidoscope, …): for each
// output point, the input point shown there, sampled bilinearly (nearest after
// conMuestreoCercano()). The sample points of a render are kept as a map and reused by the
// next renders while clave() and the region stay the same, so a still warp costs only its
// sampling. A deformation whose parameters change from frame to frame, or whose points cost
// less to compute than to store and read back, computes them row by row while rendering
// instead (alVuelo()).
class Deformacion {
public:
    virtual ~Deformacion() = default;

    // The kind and every parameter of the mapping: two deformations with the same key map
    // every point alike (claveDe() writes numbers exactly).
    virtual std::string clave() const = 0;
    // The input point (qx, qy) shown at output point (x, y). A non-finite point shows
    // transparency.
    virtual void mapear(double x, double y, double& qx, double& qy) const = 0;
    // The sample points of the n pixel centres (x0 + i + ½, y + ½), i < n, of row y, as
    // (x, y) pairs of floats. Renders take every point from here, so this is what the pixels
    // show. The default calls mapear() for each; a kernel writes a faster row where its
    // mapping allows (float arithmetic, tables of a radial profile, runs of one affine map)
    // and keeps it within a small fraction of a pixel of mapear().
    virtual void mapearFila(int y, int x0, int n, float* q) const;
    // Replaces each of the n points in q (pairs) by the point it maps to: how a deformation
    // of a deformed picture reaches the first input in one sampling. The default calls
    // mapear() for each.
    virtual void mapearPuntos(int n, float* q) const;
    // Whether the points are computed while rendering, with no map stored: for parameters
    // that change from frame to frame (a map would never be used again) and for mappings
    // cheaper than reading a stored map.
    virtual bool alVuelo() const { return false; }
    // Where the deformation may move points: every point outside maps to itself (default: the
    // whole plane). Rows are read straight from the input there, which equals sampling it at
    // the pixel centres.
    virtual Rectangulo alcance() const { return Rectangulo::infinito(); }
    // The output's extent for an input of that extent (default: the whole plane; a
    // deformation that shows nothing outside some rectangle, such as a perspective
    // transform, says so here and the region of interest shrinks to it).
    virtual Rectangulo extension(const Rectangulo& entrada) const {
        (void)entrada;
        return Rectangulo::infinito();
    }
};

// A key made of a name and numbers written exactly (every bit of each double).
std::string claveDe(std::string_view nombre, std::initializer_list<double> numeros);

// The input seen through the deformation, over the deformation's extent; where a sample
// point falls outside the input's extent it takes the input's transparency (or its edge, for
// a clamped input). A deformation of a picture that is itself deformed or transformed over
// the whole plane (a clamped picture, zoomed or warped) composes the two mappings and samples
// the first input once.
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
