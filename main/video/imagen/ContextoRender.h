#pragma once

// One thread renders at a time (further callers wait). The context owns its thread pool
// and scratch memory; nothing else about it is shared.

#include "video/imagen/BufferBGRA.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/PoolHilos.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarvela {

// Computes the pixels of image recipes: the one render context of the video engine. Its
// pool threads and scratch rasters are kept from render to render, so rendering frame after
// frame of the same size allocates no pixel memory; preparar() makes that memory ready
// before the first frame that needs it.
class ContextoRender {
public:
    struct Opciones {
        // Stores every per-pixel operation as float in between instead of fusing runs of
        // them (for checking that fusion changes nothing).
        bool sinFusion = false;
    };

    explicit ContextoRender(int hilos = PoolHilos::hilosPorDefecto());
    ~ContextoRender();
    ContextoRender(const ContextoRender&) = delete;
    ContextoRender& operator=(const ContextoRender&) = delete;

    int hilos() const;
    void ponerOpciones(Opciones o);

    // Renders the image over the box of whole pixels that starts at (limites.x0, limites.y0)
    // and has the buffer's size: the buffer's first row is the box's top row.
    void renderizar(const Imagen& imagen, const Rectangulo& limites, BufferBGRA& destino);
    // The same into memory holding the box of `limites` (its pixels whose centres lie
    // inside): 8-bit BGRA, or four floats per pixel (B, G, R, A, premultiplied, unclamped).
    void renderizar(const Imagen& imagen, const Rectangulo& limites, uint8_t* datos,
                    std::ptrdiff_t paso);
    void renderizarFlotante(const Imagen& imagen, const Rectangulo& limites, float* datos,
                            std::ptrdiff_t paso);
    // The image computed once over `limites` into float memory of its own: a picture that
    // stays as it is while its recipe's sources change (the feedback of an accumulator).
    Imagen fijar(const Imagen& imagen, const Rectangulo& limites);

    // Makes the memory for frames of ancho × alto ready in the background (for the frame
    // size in use; one call per size): the scratch of a render with the costliest effect and
    // the feedback pictures of the effects with memory, so that switching an effect on does
    // not wait for fresh memory. Scratch kept for another size beyond that is given back.
    void preparar(int ancho, int alto);
    // Waits until that memory is ready (for measurements and tests).
    void esperarPreparacion();
    // Bytes of memory held for scratch and ready pictures.
    std::size_t memoriaRetenida() const;
    // Memory for a picture of `floats` floats that outlives the render (a feedback picture):
    // a prepared block when one of that size is ready. Null when it cannot be had.
    std::shared_ptr<float[]> memoriaImagen(std::size_t floats);

    // Deformation maps computed so far (the others came from the cache).
    int mapasCalculados() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tarvela
