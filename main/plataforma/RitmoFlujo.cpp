/*
 * Notices when audio frames are asked for much faster than they would play, and from then on tells
 * how long to wait so that they keep to the clock. Wait times are absolute, on the clock of
 * `ahora`; ahoraMonotono and dormirHasta share CLOCK_MONOTONIC, so they fit together.
 */
#include "plataforma/RitmoFlujo.h"

#include <time.h>

#include <cerrno>
#include <cmath>

namespace tarvela {

RitmoFlujo::RitmoFlujo(double frecuencia) : frecuencia_(frecuencia > 0 ? frecuencia : 44100) {}

RitmoFlujo::Paso RitmoFlujo::alLlamar(long cuadros, double ahora) noexcept {
    Paso paso;
    if (primera_) {
        primera_ = false;
        inicioVentana_ = inicioRitmo_ = ahora;
        cuadrosVentana_ = cuadrosRitmo_ = 0;
    }
    cuadrosVentana_ += double(cuadros);
    if (cuadrosVentana_ >= ventana * frecuencia_) {
        if (!desbocado_ && ahora - inicioVentana_ < ventana / factor) {
            desbocado_ = paso.recienDesbocado = true;
            // Frames rushed through before this call are not counted, or the first wait would make
            // up for them all.
            inicioRitmo_ = ahora;
            cuadrosRitmo_ = 0;
        } else if (desbocado_) {
            paso.revisar = true;
        }
        inicioVentana_ = ahora;
        cuadrosVentana_ = 0;
    }
    if (!desbocado_) return paso;

    // The frames handed over so far cover the audio up to `cubierto`: the next block waits
    // until that is no more than `adelanto` ahead of the clock.
    if (ahora - (inicioRitmo_ + cuadrosRitmo_ / frecuencia_) > retrasoMaximo) {
        inicioRitmo_ = ahora;
        cuadrosRitmo_ = 0;
    }
    cuadrosRitmo_ += double(cuadros);
    const double cubierto = inicioRitmo_ + cuadrosRitmo_ / frecuencia_;
    // At 44100 Hz, 4410 frames from a fresh start cover 0.1 s.
    if (cubierto - adelanto > ahora) paso.esperarHasta = cubierto - adelanto;
    return paso;
}

void RitmoFlujo::reiniciar() noexcept {
    // `desbocado_` stays set, so pacing goes on from the next call's time.
    primera_ = true;
}

double ahoraMonotono() noexcept {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void dormirHasta(double segundo) noexcept {
    // Written this way, NaN returns too.
    if (!(segundo > 0)) return;
    timespec t{};
    t.tv_sec = static_cast<time_t>(std::floor(segundo));
    t.tv_nsec = static_cast<long>((segundo - std::floor(segundo)) * 1e9);
    if (t.tv_nsec >= 1000000000L) t.tv_nsec = 999999999L;
    // The deadline is absolute, so resuming after a signal does not lengthen the sleep.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

} // namespace tarvela
