#pragma once

// Kernels (see Nodo.h for the threads): the reduction of a picture to half size, as
// reducidaAMitad computes it, and the bilinear enlargement of a half-size picture to twice
// its size, as ampliadaAlDoble computes it, for kernels that reduce or enlarge a picture
// along their own rows instead of storing it reduced or enlarged.

#include "video/imagen/Nodo.h"

namespace tarvela::img {

// ⌊v/2⌋, for negative v too.
inline int mitadAbajo(int v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

// n pixels of the picture at half size from the two rows they average (rows 2j + 1 and 2j),
// which start at their first pixel's left column.
inline void reducir(const Px* arriba, const Px* abajo, int n, Px* out) {
    for (int k = 0; k < n; ++k)
        out[k] = ((abajo[2 * k] + abajo[2 * k + 1]) + (arriba[2 * k] + arriba[2 * k + 1])) * 0.25f;
}

// The half-size columns of `mitad` that the enlarged pixels x0 … x0 + n − 1 of row y read,
// blended between the two half-size rows around row y (the centre of full-size row y lies
// at y/2 − ¼ in half-size rows). The result c is indexed by half-size column: c[i] for
// i from mitadAbajo(x0 − 1) to mitadAbajo(x0 + n − 1) + 1. In place when `mitad` holds
// both rows as floats, else in the thread's scratch.
const Px* filaMitadMezclada(const Evaluador& mitad, Hilo& h, int y, int x0, int n);

// The enlarged pixel x from that blended row: the centre of pixel x lies at x/2 − ¼ in
// half-size columns, between columns x/2 − 1 and x/2 (weights ¼, ¾) for even x, (x − 1)/2
// and (x + 1)/2 (¾, ¼) for odd x.
inline Px ampliadoPar(const Px* c, int x) {
    const Px* q = c + mitadAbajo(x);
    return q[-1] + (q[0] - q[-1]) * 0.75f;
}
inline Px ampliadoImpar(const Px* c, int x) {
    const Px* q = c + mitadAbajo(x);
    return q[0] + (q[1] - q[0]) * 0.25f;
}
inline Px ampliado(const Px* c, int x) {
    return (x & 1) ? ampliadoImpar(c, x) : ampliadoPar(c, x);
}

// f(k, v) for the enlarged pixels x0 + k, k < n, of that blended row, in order.
template <typename F> inline void recorrerAmpliada(const Px* c, int x0, int n, F&& f) {
    int k = 0;
    if (x0 & 1) {
        f(0, ampliadoImpar(c, x0));
        k = 1;
    }
    // Pairs of an even and an odd pixel around half-size column (x0 + k)/2.
    for (const Px* q = c + mitadAbajo(x0 + k); k + 2 <= n; k += 2, ++q) {
        f(k, q[-1] + (q[0] - q[-1]) * 0.75f);
        f(k + 1, q[0] + (q[1] - q[0]) * 0.25f);
    }
    if (k < n) f(k, ampliadoPar(c, x0 + k));
}

} // namespace tarvela::img
