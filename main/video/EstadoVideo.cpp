#include "video/EstadoVideo.h"

#include <algorithm>

namespace tarvela {

namespace {

bool efectoEncendido(const SlotVisual& s) {
    return s.efecto && s.activo;
}

// Without a clip, a deck holding something shows its source; an empty deck the logo.
bool muestraFuente(const EstadoCanal& c, FuenteSinVideo f) {
    return !c.tieneVideo && c.conPista && c.fuente == f;
}

bool mismoCanal(const EstadoCanal& a, const EstadoCanal& b) {
    return a.conPista == b.conPista && a.tieneVideo == b.tieneVideo && a.fuente == b.fuente &&
           a.visualizacion == b.visualizacion && a.visuales == b.visuales &&
           a.efectoAV == b.efectoAV && a.mezclaAV == b.mezclaAV && a.color == b.color;
}

} // namespace

bool cuadroAnimado(const EstadoVideo& e) {
    for (const EstadoCanal& c : e.canales) {
        if (muestraFuente(c, FuenteSinVideo::visualizador) || c.efectoAV) return true;
        // Only the first two slots are applied.
        if (std::any_of(c.visuales.begin(), c.visuales.end(), efectoEncendido)) return true;
    }
    return std::any_of(e.visualesMaster.begin(), e.visualesMaster.end(), efectoEncendido);
}

bool mismoCuadro(const EstadoVideo& a, const EstadoVideo& b) {
    if (!(a.tamano == b.tamano) || a.x != b.x || a.transicion != b.transicion ||
        a.textos != b.textos || a.imagenes != b.imagenes || a.visualesMaster != b.visualesMaster)
        return false;
    bool fotos = false;
    for (std::size_t i = 0; i < a.canales.size(); ++i) {
        if (!mismoCanal(a.canales[i], b.canales[i])) return false;
        fotos = fotos || muestraFuente(a.canales[i], FuenteSinVideo::fotos);
    }
    // The slideshow moves on its own clock, but only a channel that shows it sees that.
    return !fotos || (a.fotoActual == b.fotoActual && a.fotoSiguiente == b.fotoSiguiente &&
                      a.progresoFoto == b.progresoFoto);
}

} // namespace tarvela
