// CIColorInvert: the colour turned into its complement.
//
// inputImage (required), no other inputs. On the unpremultiplied colour (alpha 0 gives 0)
// (r, g, b) → (1 − r, 1 − g, 1 − b), alpha unchanged, premultiplied again: in premultiplied
// values (α − r, α − g, α − b, α), which is what is computed (a linear operation that folds
// with its neighbours, NodoLineal.h). Same extent as the input.

#include "video/imagen/Filtros.h"
#include "video/imagen/NodoLineal.h"

namespace tarvela {

using namespace img;

Imagen filtroInvertirColor(const Parametros& p) {
    const Imagen img = p.imagen(clave::imagen);
    if (img.vacia()) return {};
    Columnas m{};
    m[canalR] = Px{0.0f, 0.0f, -1.0f, 0.0f};
    m[canalG] = Px{0.0f, -1.0f, 0.0f, 0.0f};
    m[canalB] = Px{-1.0f, 0.0f, 0.0f, 0.0f};
    m[canalA] = Px{1.0f, 1.0f, 1.0f, 1.0f};
    return Imagen(nodoLineal(img.nodo(), m, false));
}

} // namespace tarvela
