/*
 * Gives the foreseen track's title, or a fixed phrase when Automix foresees none.
 */
#include "ui/automix/tituloSiguiente.h"

#include "automix/Automix.h"

namespace tarvela {

QString tituloSiguiente(const Automix& automix) {
    const std::optional<Pista> p = automix.prevista();
    return p ? p->titulo : QStringLiteral("se elige al acercarse el final");
}

} // namespace tarvela
