/*
 * Passes program frames to the movie writer by wrapping the shared pixel buffer in an image that
 * keeps it alive.
 */
#include "video/GrabadorPrograma.h"

#include "plataforma/GrabadorVideo.h"

#include <utility>

namespace tarvela {

GrabadorPrograma::GrabadorPrograma(std::weak_ptr<GrabadorVideo> escritor)
    : escritor_(std::move(escritor)) {}

void GrabadorPrograma::agregarVideo(std::shared_ptr<const BufferBGRA> cuadro, double tiempo) {
    const std::shared_ptr<GrabadorVideo> escritor = escritor_.lock();
    if (!escritor || !cuadro) return;
    ImagenBGRA imagen;
    // The writer only reads the pixels.
    imagen.datos = const_cast<uint8_t*>(cuadro->datos());
    imagen.ancho = cuadro->ancho();
    imagen.alto = cuadro->alto();
    imagen.paso = cuadro->paso();
    // Moving the pointer empties cuadro, so the size, stride and pixel address are read before
    // this line.
    imagen.dueno = std::const_pointer_cast<BufferBGRA>(std::move(cuadro));
    escritor->agregarVideo(std::move(imagen), tiempo);
}

} // namespace tarvela
