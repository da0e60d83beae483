#pragma once

// Any thread: builds recipes only (the caption draws into a bitmap of its own).

#include "video/CapasVideo.h"
#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

#include <QString>

#include <optional>

namespace tarvela::Superposiciones {

// The caption as a picture of its own size on a transparent background: font size
// `tamanoRelativo` of the frame height, one line per "\n".
Imagen texto(const QString& texto, const QString& fuente, double tamanoRelativo,
             const ColorRGBA& color, Tamano cuadro);
// `imagen` placed over `sobre` at the anchor, its height `escala` of the frame height (≤ 0:
// its own size), faded to `opacidad`; cut to the frame.
Imagen superponer(const Imagen& imagen, const Imagen& sobre, double escala, double opacidad,
                  AlineacionCapa alineacion, Tamano tamano);
// The picture fitted (whole, with black bars) or filled (covering, cut) into a black frame.
Imagen ajustar(const Imagen& imagen, Tamano a, bool llenar);
// One frame of the slideshow: the current photo, cross-fading into the next by `progreso`.
Imagen fotos(const Imagen& actual, const std::optional<Imagen>& siguiente, double progreso,
             Tamano tamano);

} // namespace tarvela::Superposiciones
