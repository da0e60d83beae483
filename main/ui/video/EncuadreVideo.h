#pragma once

// Any thread: pure functions.

#include <QRectF>
#include <QSizeF>

namespace tarvela {

// Where a frame of size `cuadro` lands in a view of size `vista`, scaled by one factor in
// both directions and centred: the largest that fits inside the view (black bars beside it)
// or, with `llenar`, the smallest that covers it (the overflow is cut off). Empty when
// either size has no area: nothing is drawn then.
QRectF encuadreVideo(QSizeF vista, QSizeF cuadro, bool llenar);

} // namespace tarvela
