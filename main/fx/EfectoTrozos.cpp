#include "fx/EfectoTrozos.h"

#include "fx/utilidadesFX.h"

#include <cmath>

namespace tarvela {

namespace {
// The tape must hear the track while the effect sleeps, whatever the subclass declares.
DescripcionFX grabando(DescripcionFX d) {
    d.grabaSiempre = true;
    return d;
}
} // namespace

EfectoTrozos::EfectoTrozos(double sampleRate, const DescripcionFX& descripcion)
    : EfectoBase(sampleRate, grabando(descripcion)), cinta(sr, 5.9, 5), cEnv(fxCoef(0.0015, sr)) {}

void EfectoTrozos::grabar(const float* l, const float* r, int n) {
    for (int i = 0; i < n; ++i)
        cinta.escribir(l[i], r[i]);
}

void EfectoTrozos::limpiar() {
    cinta.limpiar();
}

// The head plays the live input at once, without a crossfade; the slice under the beat
// is announced on the first frame.
void EfectoTrozos::alActivar(const Pulso&) {
    ultimo = sinTrozo;
    cinta.saltar(0, 1);
    cinta.fundido = 0;
    env = 1;
    gTrozo = 1;
}

void EfectoTrozos::procesarHumedo(float* L, float* R, int n, Pulso pulso) {
    const double t = tamTrozo();
    const double muestras = pulso.muestrasPorBeat * t;
    for (int i = 0; i < n; ++i) {
        const float xL = L[i], xR = R[i];
        const double s = (pulso.beat + i * pulso.beatsPorMuestra) / t;
        const double piso = std::floor(s);
        // Any change of index starts a slice, so jumps of the position (loops, cues,
        // backwards) are followed at once.
        const int64_t k = fxPiso(piso);
        if (k != ultimo) {
            ultimo = k;
            nuevoTrozo(k, muestras);
        }
        cinta.escribir(xL, xR);
        const MarcoFX y = cinta.leer();
        const float g = puerta(static_cast<float>(s - piso));
        env += (g * gTrozo - env) * cEnv;
        L[i] = y.l * env + xL * vivo;
        R[i] = y.r * env + xR * vivo;
    }
}

} // namespace tarvela
