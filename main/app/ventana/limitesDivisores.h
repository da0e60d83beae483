#pragma once

// Any thread: pure functions.

#include "app/ventana/escalaVentana.h"
#include "app/ventana/repartoAltos.h"

#include "ui/controls/Diseno.h"
#include "ui/controls/rangosDivisores.h"

#include <vector>

namespace tarvela {

// The library pane's least height, which the window's factor counts among its fixed heights.
inline constexpr int altoMinimoBibliotecaVentana = 110;

// The zones the window's scale depends on, with the sizes of `v`.
ZonasEscala zonasCon(ZonasEscala z, const Diseno::Valores& v);

// The window as measured: what its zones need whatever sizes the DJ gives them.
struct MedidasVentana {
    // The layout built and the visibility flags (the sizes come with the values asked about).
    ZonasEscala zonas;
    // The window's height, and its column without the zones that follow the sizes: the
    // preferred heights of the middle row and the sampler row and the library's own are
    // worked out from the sizes; their least heights are measured.
    int alto = 0;
    EntradaReparto columna;
    bool filaSampler = false;
};

// What the height is shared among with the factor k and the sizes `v`.
EntradaReparto entradaReparto(const MedidasVentana& m, double k, const Diseno::Valores& v);
// The factor for the window's height and the sizes `v` (without the hysteresis the window
// keeps): the library's own height is counted among the fixed ones, where the factor's rule
// counts its least.
double factorPara(const MedidasVentana& m, const Diseno::Valores& v);
// How the height would be shared with one size set to `valor`, the others as in `v`.
RepartoAltos repartoCon(const MedidasVentana& m, Diseno::Valores v, Diseno::Campo campo,
                        double valor);

// A splitter's range: the designed one, narrowed to minimo … maximo where that is narrower,
// and never empty.
RangoTamano acotado(RangoTamano rango, double minimo, double maximo);

// Above the library: down to its least, up to where the zones above could give no more.
RangoTamano limitesBiblioteca(const MedidasVentana& m, const Diseno::Valores& v);
// Above a scaled row (the sampler row by altoSampler, the video page by altoVideo): from the
// size at which the row shows at its least, up to the size beyond which the zones around it
// could give no more.
RangoTamano limitesEscalado(const MedidasVentana& m, const Diseno::Valores& v, Diseno::Campo campo);

// The mixer's splitter by layout, and the part of its size the mixer takes ("1 plato" shows
// it narrower); "4 platos" gives it at least anchoMinimoMezcladorCuatro.
inline constexpr int anchoMinimoMezcladorCuatro = 330;
RangoTamano rangoMezclador(Disposicion d);
double factorMezclador(Disposicion d);
// The mixer's width for the stored size `ancho`, before what it needs at its height.
double anchoMezclador(Disposicion d, double ancho);

// The row of panels side by side as measured: the width between the window's side margins,
// the least width of each deck panel at the row's height (by deck index, 0 where the layout
// shows none), the splitters in the row, the least width of the mixer at that height and its
// width now, and the least width of the upright waveforms' column.
struct AnchosFila {
    int ancho = 0;
    std::vector<int> platos;
    int divisores = 0;
    int mezcladorMinimo = 0;
    int mezclador = 0;
    int columnaOndasMinima = 0;
};
// Each panel keeps at least its least width: the mixer's splitter in layout d (in "4 platos",
// two columns of two decks, each as wide as the wider of its two), the upright waveforms'
// column, and the microphone beside the sampler.
RangoTamano limitesMezclador(Disposicion d, const AnchosFila& a);
RangoTamano limitesOndasVerticales(const AnchosFila& a);
RangoTamano limitesMic(int ancho, int sampler, int mic);

} // namespace tarvela
