#pragma once

// Main thread: the binding is written inside a segment's event handling.

#include "ui/controls/CaraBoton.h"

#include <QWidget>

#include <vector>

namespace tarvela {

class BotonDJ;

// A segmented picker: a row of flat buttons, one per choice, the chosen one lit. A click on
// a segment writes its index through the binding; the row only shows what the binding reads.
// Each segment is as wide as its text (plus a margin), or `ancho` when given.
class Segmentos : public QWidget {
    Q_OBJECT

public:
    // The two sizes of the panels' pickers.
    static EstiloBoton pequeno() { return {.color = Color::gris, .alto = 20, .letra = 10}; }
    static EstiloBoton mini() { return {.color = Color::gris, .alto = 17, .letra = 8.5}; }

    Segmentos(std::vector<QString> textos, Enlace<int> elegido, EstiloBoton estilo,
              QWidget* padre = nullptr);

    int cuantos() const { return int(segmentos_.size()); }
    BotonDJ& segmento(int k) const { return *segmentos_[size_t(k)]; }
    int elegido() const { return elegido_.leer(); }
    // Redraws the lit segment after the chosen index changed by other means.
    void refrescar();

private:
    Enlace<int> elegido_;
    std::vector<BotonDJ*> segmentos_;
};

} // namespace tarvela
