#pragma once

// Any thread: texto() paints into a bitmap of its own (it needs the application's
// QGuiApplication for its fonts and gives the empty image without one) and keeps its last
// few captions under a lock; nothing else is shared. The video queue calls these for every
// layer of every frame.

#include "video/CapasVideo.h"
#include "video/imagen/ColorRGBA.h"
#include "video/imagen/Imagen.h"
#include "video/imagen/Rectangulo.h"

#include <QFont>
#include <QString>

#include <optional>

namespace tarvela::Superposiciones {

// A text layer's caption as a picture of its own size, extent (0, 0, width, height),
// transparent around the text: lines split at "\n", each centred on its own, the first at
// the top, in the font `fuente` at tamanoRelativo × the frame's height (limited to
// 0.02…0.3, at least 4 pixels), with a soft black shadow below. The empty image when the
// caption's bitmap would be smaller than 1 or larger than 16383 pixels on a side. The same
// arguments again give the picture already computed, the empty one included.
Imagen texto(const QString& texto, const QString& fuente, double tamanoRelativo,
             const ColorRGBA& color, Tamano cuadro);
// How many captions texto() has laid out since the program started (the others came from
// those it keeps).
long leyendasMedidas();

// `imagen` placed over `fondo` at an anchor of the frame, with a margin of 4 % of its shorter
// side: scaled so that its height is `escala` × the frame's height (`escala` ≤ 0: its own
// pixel size), at a whole-pixel position, faded to `opacidad` (limited to 0…1); cut to the
// frame. `fondo` alone (cut) when the picture has no finite extent or the opacity is 0.
Imagen superponer(const Imagen& imagen, const Imagen& fondo, double escala, double opacidad,
                  AlineacionCapa alineacion, Tamano tamano);

// The picture fitted (`llenar` false: all of it shows, with black bars) or filled (true: it
// covers the frame and overflows) and centred in a black frame of that size; reductions
// below half size go through the Lanczos filter. Black for a picture without finite extent.
Imagen ajustar(const Imagen& imagen, Tamano a, bool llenar);

// One frame of the photo slideshow: `actual` filled to the frame and slowly zoomed; with a
// `siguiente` photo (an empty image counts as none) the two dissolve as `progreso` goes
// from 0 to 1, the current one from 105 % to 110 %, the next from 100 % to 105 %.
Imagen fotos(const Imagen& actual, const std::optional<Imagen>& siguiente, double progreso,
             Tamano tamano);

// The font of a layer's font name: the family of that name, or, when there is none and the
// name ends in " Bold", the family before the suffix at bold weight; a family missing here
// falls back to the nearest one (fontconfig). No size is set.
QFont fuente(const QString& nombre);

} // namespace tarvela::Superposiciones
