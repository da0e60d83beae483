#pragma once

// Main thread.

#include <QString>

class QToolButton;

namespace tarvela {

// A flat button of the desktop showing only the named symbol (FiguraSimbolo's table), in
// white, 14 logical pixels square, with its help text; it never takes the keyboard focus.
QToolButton* botonPlano(const QString& simbolo, const QString& ayuda);

} // namespace tarvela
