// Splash: coloured paint blobs with drops thrown on the beat hits; each swells, fades out
// over 1.4 s, and the newest pushes a bump into the picture that relaxes over the same time.

#include "video/UtilVideo.h"
#include "video/efectos/Recetas.h"

#include <cmath>

namespace tarvela::recetas {

// Each random value comes from the hash of an integer built on numero, so the same number, p and
// size give the same blob. Within one blob no offset from q is used twice.
Mancha nuevaMancha(int64_t numero, double p, Tamano tamano, double t) {
    const int64_t q = 7 * numero;
    const auto hash = [](int64_t n) { return UtilVideo::hash(n); };
    // With p at 0.5, a hash of 0.5 and a height of 1000 this gives 160.
    const double radio = (0.08 + 0.1 * p + 0.06 * hash(q + 1)) * tamano.alto;
    Mancha m{(0.15 + 0.7 * hash(q + 2)) * tamano.ancho,
             (0.15 + 0.7 * hash(q + 3)) * tamano.alto,
             radio,
             hash(q + 4),
             t,
             {}};
    for (int j = 20; j <= 25; ++j) {
        // For a hash from 0 to 1 the drop's centre lies 1.1 to 2 radii out, outside the blob
        // itself.
        const double alfa = 2 * M_PI * hash(q + j - 10), d = 1.1 + 0.9 * hash(q + j);
        const double z = hash(q + j + 10);
        m.gotas.push_back(
            {d * radio * std::cos(alfa), d * radio * std::sin(alfa), (0.12 + 0.22 * z) * radio});
    }
    return m;
}

// Call this before splash() with the same environment: the opacity there relies on ages between 0
// and vidaMancha. New blobs go to the back, so the surplus is erased from the front, oldest first.
void actualizarManchas(const Entorno& e, std::vector<Mancha>& manchas, int64_t& contador) {
    if (e.golpe) {
        manchas.push_back(nuevaMancha(++contador, e.p, e.tamano, e.t));
        if (manchas.size() > maxManchas)
            manchas.erase(manchas.begin(), manchas.end() - std::ptrdiff_t(maxManchas));
    }
    // The first test drops blobs born after the present, which happens when time jumps back.
    std::erase_if(manchas, [&](const Mancha& m) {
        return e.t < m.nacimiento || e.t - m.nacimiento > vidaMancha;
    });
}

namespace {

// A soft disc of radius ρ: full colour to 0.75ρ, fading to nothing at ρ.
Imagen disco(double cx, double cy, double rho, const ColorRGBA& color) {
    return UtilVideo::filtro("CIRadialGradient", {{clave::centro, Vector(cx, cy)},
                                                  {"inputRadius0", 0.75 * rho},
                                                  {"inputRadius1", rho},
                                                  {"inputColor0", color},
                                                  {"inputColor1", ColorRGBA{0, 0, 0, 0}}})
        .recortada(Rectangulo::de(cx - rho, cy - rho, 2 * rho, 2 * rho));
}

} // namespace

Imagen splash(const Entorno& e, const std::vector<Mancha>& manchas) {
    Imagen pintura;
    for (const Mancha& m : manchas) {
        const double a = e.t - m.nacimiento;
        // Falls from 0.85 to exactly 0 at the age vidaMancha, so removal causes no jump.
        const double o = 0.85 * (1 - a / vidaMancha);
        // Size starts at 60 % and is already near 88 % after 0.1 s.
        const double g = 0.6 + 0.4 * (1 - std::exp(-12 * a));
        const ColorRGBA color = UtilVideo::ciHSB(m.tono, 0.85, 1, o);
        pintura = disco(m.x, m.y, m.radio * g, color).sobre(pintura);
        for (const Mancha::Gota& d : m.gotas)
            pintura = disco(m.x + d.dx * g, m.y + d.dy * g, d.r * g, color).sobre(pintura);
    }
    Imagen base = e.fuente;
    if (!manchas.empty()) {
        // The last blob is the newest; the check above matters because back() needs a list that is
        // not empty.
        const Mancha& m = manchas.back();
        base = UtilVideo::filtro("CIBumpDistortion",
                                 {{clave::imagen, e.sujetada},
                                  {clave::centro, Vector(m.x, m.y)},
                                  {clave::radio, 2.5 * m.radio},
                                  {clave::escala, 0.6 * std::exp(-4 * (e.t - m.nacimiento))}});
    }
    return UtilVideo::filtro("CIHardLightBlendMode",
                             {{clave::imagen, pintura.recortada(e.R())}, {clave::fondo, base}})
        .sobre(base);
}

} // namespace tarvela::recetas
