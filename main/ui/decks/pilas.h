#pragma once

// Main thread.

#include <QBoxLayout>

namespace tarvela {

// The stacks the panels are laid out with: no margins, the spacing given.
QVBoxLayout* columnaDe(QWidget* dueno, int separacion);
QVBoxLayout* columna(int separacion);
QHBoxLayout* fila(int separacion);
// A page of a stacked panel holding `contenido`, its spacing set.
QWidget* pagina(QLayout* contenido, int separacion);

} // namespace tarvela
