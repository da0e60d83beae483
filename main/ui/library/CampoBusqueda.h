#pragma once

// Main thread.

#include "ui/controls/Enlace.h"

#include <QLineEdit>

namespace tarvela {

// The search field of the track list: "Buscar título, artista, álbum…", writing the whole
// text through its binding at every keystroke. It takes the keyboard focus whenever the
// request counter changes while the field is shown; being shown does not focus it, nor does
// a request made while it was hidden.
class CampoBusqueda : public QLineEdit {
    Q_OBJECT

public:
    CampoBusqueda(Enlace<QString> texto, Enlace<int> enfocar, QWidget* padre = nullptr);

private:
    void alCambiar();

    Enlace<QString> texto_;
    Enlace<int> enfocar_;
    int pedido_; // the last request seen, shown or not
};

} // namespace tarvela
