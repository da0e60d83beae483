#pragma once

// Any thread: images are immutable values; building one only links recipe nodes, so it is
// cheap and safe on any thread. Pixels are computed when a ContextoRender renders it.
//
// THE IMAGE PIPELINE
//
// An Imagen is a lazy recipe: a graph of nodes (sources, geometry, per-pixel operations,
// kernels) that describes a picture on the plane without computing it. Nothing is computed
// until ContextoRender::renderizar() pulls the recipe over a rectangle.
//
// Coordinates. The plane has its origin at the bottom left and y growing upwards; 1 unit is
// 1 pixel. Pixel (i, j) covers [i, i + 1] × [j, j + 1] and is evaluated at its centre
// (i + ½, j + ½). In memory (buffers, rasters, QImage) the top row comes first: rendering
// the rectangle (0, 0, W, H) puts y ∈ [H − 1, H] in memory row 0 and y ∈ [0, 1] in row
// H − 1. Angles are in radians; positive angles turn +x towards +y.
//
// Values. Premultiplied B, G, R, A, gamma-encoded sRGB, 0…1, never linearised. Stored
// pixels are 8-bit; while computing they are floats, so values may leave 0…1 between
// operations (gains above 1, bloom intensity above 1, edge detection) and are clamped only
// when stored as 8 bits. Intermediates that may leave 0…1 are stored as floats.
//
// Extent. Every image is defined over a rectangle (its extent) or over the whole plane
// (constant colours, gradients, a clamp to extent, any per-pixel operation of those).
// Outside its extent an image is transparent black. Cropping keeps the pixels whose centres
// lie inside the crop rectangle.
//
// Sampling. Transforms sample bilinearly on premultiplied values (nearest after
// conMuestreoCercano()), with sample positions resolved to 1/256 of a pixel as texture units
// do. Generators are evaluated exactly at the transformed point.
//
// Execution. A render walks the graph once: it propagates the region of interest from the
// output to every node (a blur grows it by its reach, a transform maps it back, a crop or an
// extent shrinks it), builds one evaluator per node, and then computes the output in bands
// of rows on the pool's threads (max(1, cores − 1) by default). Per-pixel operations (colour
// matrices, dissolves, compositing) are not stored in between: each row of a run of them is
// computed in one pass over a row that stays in cache. Kernels that need more than one row
// of their input at a time (blurs, pixellation, transforms over a computed picture) get it
// stored first, over just the pixels they need, once per render. Every output pixel is
// computed by the same arithmetic whatever the split into bands, so a render on n threads
// equals the render on one thread bit for bit.
//
// Frames. A frame is rendered into a BufferBGRA taken from a PoolBuffers (PoolBuffers.h);
// once handed on as std::shared_ptr<const BufferBGRA> it is never written again, and
// Imagen::desdeBuffer() turns it back into a picture. ContextoRender::fijar() keeps a picture
// as floats between frames (the feedback of an accumulator).
//
// Filters by name. Filtros.h creates the named filters (CIColorMatrix, CIGaussianBlur, …)
// from a Parametros dictionary; a name without a kernel, or a filter missing a required
// input, gives the empty image, never an error.
//
// ADDING A KERNEL
//
// A kernel is one file, main/video/imagen/filtros/Filtro<Name>.cpp, holding:
//   1. its node: a subclass of img::Nodo (Nodo.h) with the extent rule and, when it reads
//      other pixels than the one it writes, regiones() (the input pixels it needs for a box
//      of output). A per-pixel operation derives from img::NodoPixel (NodoPixel.h) and only
//      writes aplicar() (a row of n pixels from rows of its inputs) and excede(); a generator
//      derives from img::Generador (Generador.h) and only writes en(x, y); a deformation
//      (output point → input point) derives from Deformacion (Deformacion.h) and only
//      writes mapear(); the sampling, the bands and the map cache come with the base.
//   2. its evaluator (for the other kernels): built per render over its region of
//      interest; heavy work (a blur's passes) runs in the evaluator's constructor through
//      Preparacion::porFilas()/paraCada(), then fila() serves rows. Read inputs with
//      img::pedir() or, for random access, img::fuenteDe() and bilineal().
//   3. its creation function: Imagen filtro<Name>(const Parametros&), reading each input
//      with its documented default and returning Imagen() when a required image is missing.
// The file opens with what the filter computes: inputs, defaults, formula, extent.
// Then declare the function in Filtros.h and add one line {"CIName", filtro<Name>} to the
// table in Filtros.cpp. Tests go in tests/video/Filtro<Name>Test.cpp: mapping and geometry
// on tiny images, and a render on several threads equal to one thread.

#include "video/imagen/Afin.h"
#include "video/imagen/BufferBGRA.h"
#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Rectangulo.h"

#include <cstddef>
#include <memory>

namespace tarvela {

namespace img {
class Nodo;
}

class Imagen {
public:
    enum class Formato {
        bgra8,    // 4 bytes per pixel: B, G, R, A, premultiplied
        flotante, // 4 floats per pixel in the same order, premultiplied, 0…1 (may exceed)
    };

    // The empty image: no extent, transparent everywhere.
    Imagen() = default;
    explicit Imagen(std::shared_ptr<const img::Nodo> nodo);

    // A colour over the whole plane.
    static Imagen color(const ColorRGBA& c);
    // A frame buffer as a picture with extent (x, y, width, height); the image holds it.
    static Imagen desdeBuffer(std::shared_ptr<const BufferBGRA> b, int x = 0, int y = 0);
    // Pixels in memory, rows top first, `paso` bytes apart, with extent (x, y, ancho,
    // alto); `dueno` keeps the memory alive and unchanged for as long as the image exists.
    // `opaca`: the caller knows every pixel's alpha is 1 (a decoded video frame).
    static Imagen desdeMemoria(std::shared_ptr<const void> dueno, const void* datos, int ancho,
                               int alto, std::ptrdiff_t paso, Formato f, int x = 0, int y = 0,
                               bool opaca = false);

    bool vacia() const { return !nodo_; }
    // Known to have alpha 1 over its whole extent.
    bool opaca() const;
    Rectangulo extension() const;

    // Transparent outside r (pixels whose centres lie in r are kept).
    Imagen recortada(const Rectangulo& r) const;
    Imagen transformada(const Afin& t) const;
    Imagen trasladada(double dx, double dy) const { return transformada(Afin::traslacion(dx, dy)); }
    Imagen escalada(double sx, double sy) const { return transformada(Afin::escala(sx, sy)); }
    // The extent's edge pixels repeated outwards without end; an infinite image unchanged.
    Imagen sujetada() const;
    // This image composited over `fondo` (source-over: s + d·(1 − αs)).
    Imagen sobre(const Imagen& fondo) const;
    // All four premultiplied components times k (k = opacity fades the picture evenly).
    Imagen multiplicada(double k) const;
    // How transforms sample this image: nearest pixel, or bilinear (the default).
    Imagen conMuestreoCercano() const;
    Imagen conMuestreoLineal() const;

    // The same recipe (not merely equal pixels).
    bool operator==(const Imagen& o) const { return nodo_ == o.nodo_; }
    const std::shared_ptr<const img::Nodo>& nodo() const { return nodo_; }

private:
    std::shared_ptr<const img::Nodo> nodo_;
};

} // namespace tarvela
