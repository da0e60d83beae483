#pragma once

// Any thread: the building blocks of the built-in sounds. Values only; every recipe owns its
// own oscillators, filters and noise, so recipes can run anywhere and repeat exactly.
// Envelopes, pitches and oscillators are Double; filters and noise are Float.

#include "fx/FXSVF.h"
#include "fx/utilidadesFX.h"
#include "sampler/SonidosSampler.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvela::sintesis {

inline constexpr double sr = 44100.0;
inline constexpr double dosPi = 2 * std::numbers::pi;

using Buffer = std::vector<float>;

// Seconds at frame j.
inline double tiempo(int j) {
    return j / sr;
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
        p = fxFrac(p + dt);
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

    double operator()(double f) {
        const double dt = f / sr;
        const double p = fase.conIncremento(dt);
        return (p < 0.5 ? 1.0 : -1.0) + correccion(p, dt) - correccion(fxFrac(p + 0.5), dt);
    }
};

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

// Runs recipes on two working buffers kept from one sound to the next, so a kit touches
// fresh memory only for its finished sounds. A mono recipe fills one buffer, used as both
// channels.
class Taller {
public:
    template <class Receta> SonidoSintetico mono(const char* nombre, int frames, Receta receta) {
        l.assign(frames, 0.0f);
        receta(l);
        return SonidosSampler::s(nombre, l, l);
    }
    template <class Receta> SonidoSintetico estereo(const char* nombre, int frames, Receta receta) {
        l.assign(frames, 0.0f);
        r.assign(frames, 0.0f);
        receta(l, r);
        return SonidosSampler::s(nombre, l, r);
    }

private:
    Buffer l, r;
};

} // namespace tarvela::sintesis
