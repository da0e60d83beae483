#pragma once

// Main thread.

#include "library/Biblioteca.h"
#include "ui/library/ListaProvisional.h"

namespace tarvela {

class Motor;

// The track list of the library's selection. A stand-in until the list itself is built: it
// names what the list would show.
class ListaPistas : public ListaProvisional {
    Q_OBJECT

public:
    ListaPistas(Motor&, Biblioteca& biblioteca, QWidget* padre = nullptr)
        : ListaProvisional(
              biblioteca,
              [&biblioteca] { return "Lista de pistas: " + biblioteca.nombreSeleccion(); }, padre) {
    }
};

} // namespace tarvela
