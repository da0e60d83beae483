#include "video/Superposiciones.h"

#include "video/UtilVideo.h"

#include <cmath>

namespace tarvela::Superposiciones {

// Stand-ins until the layer rendering exists: no caption is drawn, pictures are placed and
// fitted by plain geometry, photos cross-fade without zoom.

Imagen texto(const QString&, const QString&, double, const ColorRGBA&, Tamano) {
    return {};
}

Imagen superponer(const Imagen& imagen, const Imagen& sobre, double escala, double opacidad,
                  AlineacionCapa alineacion, Tamano tamano) {
    const Rectangulo R = UtilVideo::rect(tamano);
    const double op = UtilVideo::limitar(opacidad, 0, 1);
    const Rectangulo e = imagen.extension();
    if (op <= 0 || e.esInfinito() || e.esVacio()) return sobre.recortada(R);
    const double W = tamano.ancho, H = tamano.alto;
    const double s = escala > 0 ? escala * H / e.alto() : 1;
    const double g = 0.04 * std::min(W, H);
    const int c = valorCrudo(alineacion) % 3, r = valorCrudo(alineacion) / 3;
    const double w = e.ancho() * s, h = e.alto() * s;
    const double x = c == 0 ? g : c == 1 ? (W - w) * 0.5 : W - w - g;
    const double y = r == 0 ? H - h - g : r == 1 ? (H - h) * 0.5 : g;
    Afin t = Afin::traslacion(-e.x0, -e.y0);
    if (s != 1) t = t.luego(Afin::escala(s, s));
    t = t.luego(Afin::traslacion(std::round(x), std::round(y)));
    Imagen p = imagen.transformada(t);
    if (op < 1) p = UtilVideo::opacidad(p, op);
    return p.sobre(sobre).recortada(R);
}

Imagen ajustar(const Imagen& imagen, Tamano a, bool llenar) {
    const Rectangulo e = imagen.extension();
    if (e.esInfinito() || e.esVacio()) return UtilVideo::negro(a);
    const double sx = a.ancho / e.ancho(), sy = a.alto / e.alto();
    const double k = llenar ? std::max(sx, sy) : std::min(sx, sy);
    const Afin t = Afin::traslacion(-e.x0, -e.y0)
                       .luego(Afin::escala(k, k))
                       .luego(Afin::traslacion((a.ancho - e.ancho() * k) * 0.5,
                                               (a.alto - e.alto() * k) * 0.5));
    return imagen.transformada(t).sobre(UtilVideo::negro(a)).recortada(UtilVideo::rect(a));
}

Imagen fotos(const Imagen& actual, const std::optional<Imagen>& siguiente, double progreso,
             Tamano tamano) {
    const Imagen A = ajustar(actual, tamano, true);
    if (!siguiente) return A;
    return UtilVideo::mezclar(A, ajustar(*siguiente, tamano, true),
                              UtilVideo::suave(UtilVideo::limitar(progreso, 0, 1)));
}

} // namespace tarvela::Superposiciones
