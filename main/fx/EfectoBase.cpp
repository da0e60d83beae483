/*
 * Carries an effect through sleeping, fading in, running and ringing out. An awake call is cut
 * into blocks: the dry input is copied aside, procesarHumedo() overwrites the buffers with the wet
 * signal, and the two are mixed. The smoothed gains, sleep flag and silence count persist between
 * calls, so ramps continue across call boundaries.
 */
#include "fx/EfectoBase.h"

#include "fx/utilidadesFX.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {
double frecuenciaValida(double sampleRate) {
    // A NaN rate fails the comparison and also becomes 44100, which keeps the divisions in the
    // constructor finite.
    return sampleRate > 1000 ? sampleRate : 44100.0;
}
} // namespace

EfectoBase::EfectoBase(double sampleRate, const DescripcionFX& descripcion)
    : sr(frecuenciaValida(sampleRate)), srf(static_cast<float>(sr)),
      paso(static_cast<float>(1.0 / (0.01 * sr))), cola(descripcion.conCola),
      graba(descripcion.grabaSiempre),
      pasoCola(static_cast<float>(1.0 / (descripcion.duracionCola * sr))),
      descripcion_(descripcion) {}

void EfectoBase::reiniciar() {
    limpiar();
    silencio = 0;
    if (!activo_) {
        dormido_ = true;
        a = 0;
        gCola = 1;
    }
}

void EfectoBase::procesar(float* L, float* R, int n, const ContextoFX& ctx) {
    if (n <= 0) return;
    const bool encendido = activo_;

    // A missing or unusable tempo counts as 120. The clamp then bounds a beat to 9600 ... 72000
    // frames at 48 kHz.
    double bpm = std::isfinite(ctx.bpm) && ctx.bpm > 0 ? ctx.bpm : 120.0;
    bpm = std::clamp(bpm, 40.0, 300.0);
    const double muestrasPorBeat = 60.0 * sr / bpm;
    const double beatsPorMuestra = 1.0 / muestrasPorBeat;
    double beat = std::isfinite(ctx.beat) ? ctx.beat : 0.0;

    if (dormido_) {
        if (!encendido) {
            if (graba) grabar(L, R, n);
            return;
        }
        dormido_ = false;
        a = 0;
        gCola = 1;
        silencio = 0;
        // Parameter and mix snap to their targets so that only the activation ramps. This precedes
        // alActivar() because effects read p there.
        p = fxClamp01(parametro_);
        m = fxClamp01(mezcla_);
        alActivar(Pulso{beat, bpm, muestrasPorBeat, beatsPorMuestra, ctx.tocando});
    }

    const float objetivoA = encendido ? 1.0f : 0.0f;
    const float objetivoM = fxClamp01(mezcla_);
    const float objetivoP = fxClamp01(parametro_);
    float pico = 0;

    for (int i = 0; i < n; i += trozo) {
        const int k = std::min(trozo, n - i);
        float* l = L + i;
        float* r = R + i;

        p = fxAcercar(p, objetivoP, paso * static_cast<float>(k));
        std::copy_n(l, k, secoL_.data());
        std::copy_n(r, k, secoR_.data());

        // With a tail, the effect's input fades with the activation while its output
        // keeps full level, so that what it holds rings out.
        if (cola) {
            // A local copy ramps here because the mixing loop below must walk the same ramp again
            // from the same start.
            float aa = a;
            for (int j = 0; j < k; ++j) {
                aa = fxAcercar(aa, objetivoA, paso);
                l[j] *= aa;
                r[j] *= aa;
            }
        }

        procesarHumedo(l, r, k, Pulso{beat, bpm, muestrasPorBeat, beatsPorMuestra, ctx.tocando});

        float s = 0;
        for (int j = 0; j < k; ++j) {
            const float v = std::fabs(l[j]) + std::fabs(r[j]);
            s += v;
            pico = std::max(pico, v);
        }
        // One NaN or infinity makes the whole sum non-finite, so a single test covers the block.
        // The dry copy still reaches the output.
        if (!std::isfinite(s)) {
            limpiar();
            std::fill_n(l, k, 0.0f);
            std::fill_n(r, k, 0.0f);
            pico = 0;
        }

        for (int j = 0; j < k; ++j) {
            a = fxAcercar(a, objetivoA, paso);
            m = fxAcercar(m, objetivoM, paso);
            const float g = cola ? gCola : a;
            // With a = 1 and m = 0.25 the dry share is 0.75. Once a is 0 the dry signal is whole
            // and a tail simply adds to it.
            const float seco = 1 - a * m;
            l[j] = l[j] * g * m + secoL_[j] * seco;
            r[j] = r[j] * g * m + secoR_[j] * seco;
        }

        if (cola) {
            if (encendido)
                gCola = fxAcercar(gCola, 1, paso * static_cast<float>(k));
            else if (a == 0)
                gCola = std::max(0.0f, gCola - static_cast<float>(k) * pasoCola);
        }
        beat += k * beatsPorMuestra;
    }

    if (encendido || a != 0) return;
    // Sleeping without a tail skips limpiar(), so an effect that records while asleep keeps what
    // it holds.
    if (!cola) {
        dormido_ = true;
        return;
    }
    if (pico < 3e-5f)
        silencio += n;
    else
        silencio = 0;
    // The tail ends when its gain runs out or after more than a quarter second of quiet calls,
    // 12000 frames at 48 kHz.
    if (gCola <= 0 || silencio > static_cast<int>(std::floor(0.25 * sr))) {
        limpiar();
        dormido_ = true;
        gCola = 1;
        silencio = 0;
    }
}

} // namespace tarvela
