#pragma once

// Main thread.

#include "library/Biblioteca.h"
#include "ui/library/ListaProvisional.h"

namespace tarvela {

// The list of recorded mixes. A stand-in until the list itself is built: it says how many
// recordings there are.
class ListaGrabaciones : public ListaProvisional {
    Q_OBJECT

public:
    explicit ListaGrabaciones(Biblioteca& biblioteca, QWidget* padre = nullptr)
        : ListaProvisional(
              biblioteca,
              [&biblioteca] {
                  return QString("Grabaciones: %1").arg(biblioteca.grabaciones().size());
              },
              padre) {}
};

} // namespace tarvela
