#pragma once

// Any thread: pure functions.

namespace tarvela {

// A zone of the window's column that can give up height: the height it would take, and the
// least it can show itself in.
struct AltoZona {
    int preferido = 0;
    int minimo = 0;
    // It goes whole or not at all (a footer has no use for half its height).
    bool entera = false;
};

// What the window's height is shared among, top to bottom where it matters: what never
// yields (bars, splitters, margins), the zones that yield in this order when the library
// would get less than its least height (the header, the footer, the waveform row, the row of
// compact decks under the video page), then the scaled rows (the middle of the layout and
// the sampler row, whose preferred heights are their stored sizes times the window's factor,
// never below their least heights), which yield together, each in proportion to what it has
// above its least height. They yield for the library's own size (the one the DJ gave it, never
// below its least): on a laptop's screen the panels fold before the library loses the tracks to
// choose from, and a DJ who drags the library smaller gets the panels back. The library takes
// what is left.
struct EntradaReparto {
    int alto = 0;
    int fijo = 0;
    AltoZona cabecera, pie, ondas, filaCompacta;
    AltoZona medio, sampler;
    int bibliotecaMinima = 0;
    int bibliotecaPreferida = 0;
};

struct RepartoAltos {
    int cabecera = 0, pie = 0, ondas = 0, filaCompacta = 0, medio = 0, sampler = 0;
    int biblioteca = 0;
};

RepartoAltos repartirAltos(const EntradaReparto& e);

// The least height the window's column can be given: every zone at its least.
int altoMinimoReparto(const EntradaReparto& e);

} // namespace tarvela
