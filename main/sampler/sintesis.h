#pragma once

// Any thread: the building blocks of the built-in sounds. Values only; every recipe owns its
// own oscillators, filters and noise, so recipes can run anywhere and repeat exactly.
// Envelopes, pitches and oscillators are Double; filters and noise are Float.

#include "fx/FXSVF.h"
#include "fx/utilidadesFX.h"
#include "plataforma/Paginas.h"
#include "sampler/SonidosSampler.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace tarvela::sintesis {

inline constexpr double sr = 44100.0;
inline constexpr double dosPi = 2 * std::numbers::pi;

// One channel of a sound being made, seen inside its interleaved frames: frame j is the
// float at 2j from the first. Recipes write their channels in place, so a kit touches no
// memory besides its finished sounds.
class Buffer {
public:
    Buffer(float* primero, size_t frames) : p_(primero), n_(frames) {}
    float& operator[](size_t j) const { return p_[2 * j]; }
    size_t size() const { return n_; }

private:
    float* p_;
    size_t n_;
};

// Seconds at frame j.
inline double tiempo(int j) {
    return j / sr;
}

// x - floor(x), exactly as fxFrac gives it, without the floor where x is in (0, 2), as a
// phase plus its increment is: there floor(x) is 0 or 1.
inline double fraccion(double x) {
    if (x > 0 && x < 2) return x >= 1 ? x - 1 : x;
    return fxFrac(x);
}

// Band-limited step correction (polyBLEP) at phase x for a phase increment dt.
inline double correccion(double x, double dt) {
    if (x < dt) {
        const double u = x / dt;
        return 2 * u - u * u - 1;
    }
    if (x > 1 - dt) {
        const double u = (x - 1) / dt;
        return u * u + 2 * u + 1;
    }
    return 0;
}

// A phase in [0, 1) that starts at 0 and advances before each use, so the first frame
// already reads one increment.
struct Fase {
    double p = 0;

    double avanzar(double f) { return conIncremento(f / sr); }
    double conIncremento(double dt) {
        p = fraccion(p + dt);
        return p;
    }
};

// Sine of an accumulated phase: sin(2 pi p).
struct Seno {
    Fase fase;

    double operator()(double f) { return std::sin(dosPi * fase.avanzar(f)); }
};

struct CuadradaBL {
    Fase fase;

    double operator()(double f) { return conIncremento(f / sr); }
    double conIncremento(double dt) {
        const double p = fase.conIncremento(dt);
        return (p < 0.5 ? 1.0 : -1.0) + correccion(p, dt) - correccion(fraccion(p + 0.5), dt);
    }
};

// The phase increments of fixed frequencies, worked out once instead of on every frame.
template <size_t N> constexpr std::array<double, N> incrementos(const std::array<double, N>& f) {
    std::array<double, N> dt{};
    for (size_t i = 0; i < N; ++i)
        dt[i] = f[i] / sr;
    return dt;
}

struct SierraBL {
    Fase fase;

    double operator()(double f) { return conIncremento(f / sr); }
    double conIncremento(double dt) {
        const double p = fase.conIncremento(dt);
        return 2 * p - 1 - correccion(p, dt);
    }
};

// A state-variable filter with zero state tuned to f and q at the synthesis rate.
inline FXSVF filtro(double f, double q) {
    FXSVF x;
    x.ajustar(static_cast<float>(f), static_cast<float>(q), static_cast<float>(sr));
    return x;
}

inline float f32(double x) {
    return static_cast<float>(x);
}

// Zeroed room for n interleaved stereo frames. Its pages are mapped in one call instead of
// faulting in one by one as they are first written: the two kits fill about 12 MB of fresh
// memory, and page faults would cost a good part of their synthesis.
inline std::vector<float> marcos(int n) {
    std::vector<float> m;
    m.reserve(2 * size_t(n));
    prepararPaginas(m.data(), m.capacity() * sizeof(float));
    m.resize(2 * size_t(n));
    return m;
}

// Recipes fill channels that arrive zeroed at the sound's length. A mono recipe fills the
// left channel, and the right one ends up equal to it.
template <class Receta> SonidoSintetico mono(const char* nombre, int frames, Receta receta) {
    SonidoSintetico sonido{nombre, marcos(frames)};
    receta(Buffer(sonido.muestras.data(), size_t(frames)));
    SonidosSampler::acabar(sonido.muestras, true);
    return sonido;
}

template <class Receta> SonidoSintetico estereo(const char* nombre, int frames, Receta receta) {
    SonidoSintetico sonido{nombre, marcos(frames)};
    float* m = sonido.muestras.data();
    receta(Buffer(m, size_t(frames)), Buffer(m + 1, size_t(frames)));
    SonidosSampler::acabar(sonido.muestras, false);
    return sonido;
}

} // namespace tarvela::sintesis
