#include "video/SalidaReproductor.h"

#include "plataforma/ReproductorClip.h"

#include <cmath>

namespace tarvela {

SalidaReproductor::SalidaReproductor(std::shared_ptr<ReproductorClip> reproductor)
    : reproductor_(std::move(reproductor)) {}

SalidaReproductor::~SalidaReproductor() = default;

std::optional<Imagen> SalidaReproductor::cuadroNuevo(double anfitrion) {
    ReproductorClip::Cuadro c = reproductor_->cuadroPara(anfitrion);
    const ImagenBGRA& i = c.imagen;
    if (!i || (i.datos == datos_ && i.ancho == ancho_ && c.tiempo == tiempo_)) return std::nullopt;
    datos_ = i.datos;
    ancho_ = i.ancho;
    tiempo_ = c.tiempo;
    mostrado_.store(c.tiempo, std::memory_order_relaxed);
    // The picture holds the player's buffer, which goes back to its pool when the last
    // frame that shows it is done. The player makes every picture opaque (a clip's own alpha
    // is not composited, the bars are black).
    return Imagen::desdeMemoria(std::move(c.imagen.dueno), i.datos, i.ancho, i.alto, i.paso,
                                Imagen::Formato::bgra8, 0, 0, true);
}

std::optional<double> SalidaReproductor::tiempoMostrado() const {
    const double t = mostrado_.load(std::memory_order_relaxed);
    if (std::isnan(t)) return std::nullopt;
    return t;
}

} // namespace tarvela
