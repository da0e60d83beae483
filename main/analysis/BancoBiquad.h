#pragma once

// Not shared: each bank belongs to one analysis job on one background thread.

#include <array>
#include <cstdint>

namespace tarvela {

// One second-order section: the coefficients normalised by a0, in transposed direct form II.
struct SeccionBiquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// The vector types of the lanes (two or four).
template <int L> struct Carriles;
template <> struct Carriles<2> {
    typedef double Dobles __attribute__((vector_size(16)));
    typedef float Reales __attribute__((vector_size(8)));
};
template <> struct Carriles<4> {
    typedef double Dobles __attribute__((vector_size(32)));
    typedef float Reales __attribute__((vector_size(16)));
};

// L cascades of K sections each, run side by side over one input, with a state that carries
// over from one call to the next, so a long signal can be filtered chunk by chunk. The
// arithmetic is double precision and each output is rounded to single precision, as a
// cascade run alone would give it.
//
// One cascade's samples wait on each other through the sections' recurrences, which leaves
// most of the processor idle; the cascades of a bank run in the lanes of one vector, each
// lane with the very operations of its own cascade in the same order, so the results are
// those of running them one at a time.
template <int L, int K> class BancoBiquad {
public:
    using Carriles = typename tarvela::Carriles<L>::Dobles;

    // A lane that is not needed can be given zeroed sections; its sums are then meaningless.
    explicit BancoBiquad(const std::array<std::array<SeccionBiquad, K>, L>& cascadas) {
        for (int k = 0; k < K; ++k) {
            for (int l = 0; l < L; ++l) {
                const SeccionBiquad& s = cascadas[l][k];
                b0_[k][l] = s.b0;
                b1_[k][l] = s.b1;
                b2_[k][l] = s.b2;
                a1_[k][l] = s.a1;
                a2_[k][l] = s.a2;
            }
        }
    }

    struct Sumas {
        Carriles salidas{}; // per cascade: Σ y², y each output rounded to single precision
        double entrada = 0; // Σ x² of the input
    };

    // Filters the n samples of x and returns the sums of squares, each added in sample order
    // from 0.
    Sumas filtrar(const float* x, int64_t n) {
        Carriles z1[K], z2[K];
        for (int k = 0; k < K; ++k) {
            z1[k] = z1_[k];
            z2[k] = z2_[k];
        }
        Sumas s;
        for (int64_t i = 0; i < n; ++i) {
            const double xd = x[i];
            s.entrada += xd * xd;
            Carriles v;
            for (int l = 0; l < L; ++l)
                v[l] = xd;
            for (int k = 0; k < K; ++k) {
                const Carriles y = b0_[k] * v + z1[k];
                z1[k] = b1_[k] * v - a1_[k] * y + z2[k];
                z2[k] = b2_[k] * v - a2_[k] * y;
                v = y;
            }
            const Carriles r =
                __builtin_convertvector(__builtin_convertvector(v, Reales), Carriles);
            s.salidas += r * r;
        }
        for (int k = 0; k < K; ++k) {
            z1_[k] = z1[k];
            z2_[k] = z2[k];
        }
        return s;
    }

private:
    using Reales = typename tarvela::Carriles<L>::Reales;

    Carriles b0_[K], b1_[K], b2_[K], a1_[K], a2_[K];
    Carriles z1_[K]{}, z2_[K]{};
};

} // namespace tarvela
