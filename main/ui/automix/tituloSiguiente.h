#pragma once

// Main thread.

#include <QString>

namespace tarvela {

class Automix;

// The title of the track that comes next as far as Automix can tell now (Automix::prevista),
// else "se elige al acercarse el final": what the Automix page and the bar both name, so that
// they never disagree.
QString tituloSiguiente(const Automix& automix);

} // namespace tarvela
