/*
 * Shares a height among the zones by starting each at its preferred height and measuring how much
 * the library lacks. That shortage is taken first from single zones in a fixed order, then from
 * the middle and sampler rows together, and the library gets the remainder.
 */
#include "app/ventana/repartoAltos.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

RepartoAltos repartirAltos(const EntradaReparto& e) {
    RepartoAltos r{e.cabecera.preferido,     e.pie.preferido,   e.ondas.preferido,
                   e.filaCompacta.preferido, e.medio.preferido, e.sampler.preferido};
    const auto resto = [&] {
        return e.alto - e.fijo - r.cabecera - r.pie - r.ondas - r.filaCompacta - r.medio -
               r.sampler;
    };
    int falta = std::max(e.bibliotecaMinima, e.bibliotecaPreferida) - resto();
    // One by one, the zones that yield first.
    for (auto [zona, alto] :
         {std::pair{&e.cabecera, &r.cabecera}, std::pair{&e.pie, &r.pie},
          std::pair{&e.ondas, &r.ondas}, std::pair{&e.filaCompacta, &r.filaCompacta}}) {
        if (falta <= 0) break;
        const int holgura = *alto - zona->minimo;
        // A whole zone gives all its slack even when less is needed: with 30 to give and 10
        // missing, falta becomes -20 and the library gains the extra 20.
        const int cede = zona->entera ? holgura : std::min(falta, holgura);
        if (cede <= 0) continue;
        *alto -= cede;
        falta -= cede;
    }
    // Then the two rows together.
    const int holguraMedio = std::max(r.medio - e.medio.minimo, 0);
    const int holguraSampler = std::max(r.sampler - e.sampler.minimo, 0);
    const int holgura = holguraMedio + holguraSampler;
    if (falta > 0 && holgura > 0) {
        const int cede = std::min(falta, holgura);
        // With 90 missing and slacks of 200 and 100, the middle gives 60 and the sampler 30. The
        // sampler's part is the remainder, so rounding loses no pixel.
        const int delMedio = int(std::lround(double(cede) * holguraMedio / holgura));
        r.medio -= delMedio;
        r.sampler -= cede - delMedio;
    }
    // If the least heights together exceed the height, the library gets 0 and the zones overflow
    // it.
    r.biblioteca = std::max(resto(), 0);
    return r;
}

int altoMinimoReparto(const EntradaReparto& e) {
    return e.fijo + e.cabecera.minimo + e.pie.minimo + e.ondas.minimo + e.filaCompacta.minimo +
           e.medio.minimo + e.sampler.minimo + e.bibliotecaMinima;
}

} // namespace tarvela
