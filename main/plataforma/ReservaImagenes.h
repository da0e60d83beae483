#pragma once

// One thread at a time calls tomar(); the pictures it hands out may be held and dropped on
// any thread.

#include "plataforma/ImagenBGRA.h"

#include <vector>

namespace tarvela {

// A small pool of pictures of one size, for a producer that hands its pictures to other
// threads: a picture is reused once every holder has dropped it, so no pixel memory is
// allocated per picture. At most `maximo` pictures exist at once.
class ReservaImagenes {
public:
    explicit ReservaImagenes(int maximo) : maximo_(maximo) {}

    // A picture nobody holds, of that size; an empty one when all `maximo` are held. A
    // change of size forgets the pictures of the old size (their holders keep them).
    ImagenBGRA tomar(int ancho, int alto);

    // As a FabricaImagenes. The pool must outlive the function.
    FabricaImagenes fabrica() {
        return [this](int ancho, int alto) { return tomar(ancho, alto); };
    }

private:
    int maximo_;
    int ancho_ = 0;
    int alto_ = 0;
    std::vector<ImagenBGRA> imagenes_;
};

} // namespace tarvela
