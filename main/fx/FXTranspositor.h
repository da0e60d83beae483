#pragma once

// Not shared: each pitch shifter belongs to one effect. Created on the thread that creates
// the effect; procesar/limpiar run on the render thread and never allocate.

#include "fx/FXLinea.h"
#include "fx/MarcoFX.h"
#include "fx/utilidadesFX.h"

#include <cmath>

namespace tarvela {

// Pitch shifter with two delay taps half a window apart, each faded by a raised cosine so
// that a tap is silent at the moment its delay wraps.
class FXTranspositor {
public:
    explicit FXTranspositor(double sr);

    MarcoFX procesar(float l, float r) {
        lL.escribir(l);
        lR.escribir(r);
        fase += (1 - razon) / ventana;
        if (fase >= 1) fase -= 1;
        if (fase < 0) fase += 1;
        float f2 = fase + 0.5f;
        if (f2 >= 1) f2 -= 1;
        const float d1 = ventana * fase + 3, d2 = ventana * f2 + 3;
        const float g = 0.5f - 0.5f * std::cos(fxDosPi * fase);
        return {lL.leer(d2) * (1 - g) + lL.leer(d1) * g, lR.leer(d2) * (1 - g) + lR.leer(d1) * g};
    }

    void limpiar() {
        lL.limpiar();
        lR.limpiar();
        fase = 0;
    }

    FXLinea lL, lR;
    float fase = 0;
    const float ventana; // window length in frames
    float razon = 1;     // pitch ratio, set by the owning effect
};

} // namespace tarvela
