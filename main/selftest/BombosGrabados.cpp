/*
 * Ties the frames of a mix recording to positions in a deck's track, through the reading kept by
 * anotar, and measures in milliseconds how far recorded kicks lie from a beat grid.
 */
#include "selftest/BombosGrabados.h"

#include "analysis/SenalMono.h"
#include "analysis/faseGolpes.h"
#include "audio/unidades.h"

namespace tarvela {

void RelojGrabacion::anotar(int64_t salidas, double posicion, double velocidad, int64_t total) {
    if (!lectura_ || salidas - total < lectura_->salidas - lectura_->total)
        lectura_ = Lectura{salidas, total, posicion, velocidad};
}

double RelojGrabacion::posicion(double cuadro) const {
    if (!lectura_) return 0;
    // The ring's frame `total` was the deck's output frame `salidas`, heard `retardo` frames
    // later.
    const double anillo = static_cast<double>(inicio_) + cuadro;
    // With inicio_ 1000, a reading whose total is 5000 and retardo_ 200, frame 4300 is 100 output
    // frames past the reading, so the position advances by 100 times the speed.
    const double salida = anillo - static_cast<double>(lectura_->total + retardo_);
    return lectura_->posicion + salida * lectura_->velocidad;
}

std::optional<double> msBombosRejilla(const int16_t* estereo, int64_t desde, int64_t hasta,
                                      const std::function<double(double cuadro)>& beatDe,
                                      double periodo) {
    if (hasta <= desde) return std::nullopt;
    const double sr = frecuenciaMotor;
    const SenalMono mezcla(estereo + 2 * desde, hasta - desde);
    const auto f = faseDeGolpes(
        mezcla, sr, [&](double t) { return beatDe(static_cast<double>(desde) + t * sr); }, periodo);
    if (!f) return std::nullopt;
    // A phase of 0.02 on a beat of 0.5 s gives 10 ms.
    return *f * periodo * 1000;
}

} // namespace tarvela
