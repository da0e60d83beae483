/*
 * Shifts the microphone by letting the time-pitch unit call back into the ring for its input, with
 * a direct ring read as the fallback.
 */
#include "audio/PitchMic.h"

#include "audio/unidades.h"

namespace tarvela {

PitchMic::PitchMic(AnilloAudio& a)
    : anillo(a), au(UnidadTimePitch::crear(frecuenciaMotor, &PitchMic::entradaPitchMic, this)) {}

void PitchMic::entradaPitchMic(void* contexto, float* l, float* r, int n) {
    static_cast<PitchMic*>(contexto)->anillo.leer(l, r, n);
}

void PitchMic::render(float* l, float* r, int n, double semitonos) {
    if (!au) {
        anillo.leer(l, r, n);
        return;
    }
    // A semitone is 100 cents: -2.5 becomes -250.
    au->ponerCents(static_cast<float>(semitonos * 100));
    // A failed render leaves this block dry rather than silent.
    if (!au->renderizar(l, r, n)) anillo.leer(l, r, n);
}

} // namespace tarvela
