#pragma once

// Any thread: a constant table.

#include "video/CapasVideo.h"

#include <QString>

namespace tarvela {

// The name the layer editors show for an anchor: "Arriba izq." … "Abajo der.".
QString nombreAlineacion(AlineacionCapa a);

} // namespace tarvela
