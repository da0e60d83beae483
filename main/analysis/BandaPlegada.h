#pragma once

// Any thread (analysis threads, the self-test on the main thread): an immutable value once
// built.

#include <vector>

namespace tarvela {

// One band's energy folded over the beat (a mean per part of the beat, around the beat):
// smoothed, its rises, its pulses and where each pulse's attack starts.
class BandaPlegada {
public:
    struct Pulso {
        int k = 0;         // part of the beat where it rises most steeply
        double subida = 0; // that rise, in dB
    };

    // `piso`: the level below which the band counts as silent.
    BandaPlegada(const std::vector<double>& perfil, double segundosPorParte, double piso);

    int partes() const { return n_; }
    // Parts in that many seconds, at least 1.
    int enPartes(double segundos) const;
    // A part number brought into 0 … partes − 1.
    int en(int k) const { return ((k % n_) + n_) % n_; }

    // Pulses, the steepest rise first.
    const std::vector<Pulso>& pulsos() const { return pulsos_; }
    // The pulse within `radio` parts of k; none when no rise there reaches `minimo` dB.
    const Pulso* pulsoCerca(int k, int radio, double minimo) const;

    // The level at part k (smoothed over a few milliseconds), and its mean in dB over the
    // parts k + desde … k + hasta.
    double nivel(int k) const { return ancho_[en(k)]; }
    double db(int k) const;
    double dbMedio(int k, int desde, int hasta) const;
    // The loudest level of the beat, in dB.
    double dbMaximo() const;

    // Where the pulse's attack starts, in parts of the beat from the grid's beat (a fraction,
    // −partes/2 … partes/2). Back from the steepest rise, the finer profile falls through
    // the attack to its foot: the last part at or below the threshold above the level
    // before the rise, or, where the tail of an earlier note ripples above that, the valley
    // before the profile climbs again by more than a small part of the pulse.
    double inicio(const Pulso& p) const;

private:
    int distancia(int a, int b) const;
    std::vector<double> suavizado(const std::vector<double>& perfil, int w) const;

    int n_;
    double seg_, piso_;
    std::vector<double> ancho_, fino_, subida_;
    std::vector<Pulso> pulsos_;
};

} // namespace tarvela
