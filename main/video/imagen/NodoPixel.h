#pragma once

// Kernels: see Nodo.h for the threads.

#include "video/imagen/Nodo.h"

#include <array>

namespace tarvela::img {

// Base of the per-pixel operations (colour matrices, dissolves, compositing, blends): each
// output pixel depends only on the pixels of its inputs at the same place. Runs of them are
// fused: a row of each input is pulled into scratch and aplicar() runs over it, so no
// intermediate image is ever stored. At most four inputs.
class NodoPixel : public Nodo {
public:
    static constexpr std::size_t maxEntradas = 4;

    NodoPixel(std::vector<std::shared_ptr<const Nodo>> ent, const Rectangulo& extension,
              const Caja& caja);

    // out[i] from ent[k][i], i < n. out may be the very array ent[0], or
    // ent[entradaQuePasa()]: each out[i] is written after its inputs at i are read.
    virtual void aplicar(int n, const Px* const* ent, Px* out) const = 0;
    // Whether the result may leave 0…1 (default: when an input may).
    virtual bool excede(std::span<const Evaluador* const> ent) const;
    // The input that the operation returns unchanged, bit for bit, wherever all the other
    // inputs are transparent (source-over and the blend modes return the background there),
    // or −1. Rows are then computed only where another input may show something.
    virtual int entradaQuePasa() const { return -1; }

    std::unique_ptr<Evaluador> evaluador(Preparacion& p, const Caja& roi,
                                         std::span<const Evaluador* const> ent) const final;
};

// The extent and box of an operation that is transparent where all inputs are (a dissolve,
// source-over): the union of the inputs'.
Rectangulo extensionUnida(std::span<const std::shared_ptr<const Nodo>> ent);
Caja cajaUnida(std::span<const std::shared_ptr<const Nodo>> ent);

} // namespace tarvela::img
