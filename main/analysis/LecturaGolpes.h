#pragma once

// Any thread (analysis threads, the self-test on the main thread): an immutable value once
// built.

#include <optional>
#include <vector>

namespace tarvela {

struct PerfilesBeat;

// What a signal folded over the beat (PerfilesBeat) says about where the beat lies: its
// attacks, each weighed as a kick, the strongest first. Phases are in beats from the grid's
// beats, −0.5 … 0.5.
//
// A kick is a short broadband attack with a low thump whose energy falls away within about
// a tenth of a second; a bass note rises in the low band as steeply but holds; a ghost kick
// is a kick clearly weaker than the main ones. So an attack counts by the low band's level
// at its peak, and by how far that level has fallen a tenth of a second later (up to 12 dB,
// counted half again), but only as far as the attack itself brought the low band up: a
// hi-hat on a kick's tail, or a ripple on a bass note about to end, brings nothing that
// falls. Of a kick and a bass note at one level the kick wins by far, of a kick and its
// ghost at half the level the loud one. Snares and claps stand on beats: the loudest attack
// bright in the middle band (not only at the top, as a hi-hat) adds to the attacks on its
// beat and takes from those a quarter beat from it, the off-beat kicks of a breakbeat read
// at half its tempo.
class LecturaGolpes {
public:
    struct Ataque {
        double fase = 0;       // where it starts: the median start of the bands that rise
        double nivel = 0;      // the low band at the attack's peak, dB
        double caida = 0;      // the kick's evidence: how far the low band falls after it, dB
        double subidaBajo = 0; // how far the low band rises from just before it, dB
        double caja = 0;       // dB for standing on the snare's beat (or a quarter from it)
        double puntos() const { return nivel + 1.5 * caida + caja; }
    };

    LecturaGolpes(const PerfilesBeat& perfiles, double periodo);

    // The attacks, the strongest first by their points.
    const std::vector<Ataque>& ataques() const { return ataques_; }
    // The start of the attack nearest `fase` within `radio` beats, if one lies there.
    std::optional<double> inicioCerca(double fase, double radio) const;

private:
    std::vector<Ataque> ataques_;
};

} // namespace tarvela
