#pragma once

// Main thread.

#include "ui/controls/VistaVumetro.h"

namespace tarvela {

class Medidor;

// The master output's level meter, read from the engine's meter whenever that says the
// level moved. The meter is held weakly: once it is gone, or when there was no engine, it
// reads 0.
class VumetroMaestro : public VistaVumetro {
    Q_OBJECT

public:
    // The meter of the engine running when the view is made (Motor::actual()).
    explicit VumetroMaestro(QWidget* padre = nullptr);
    VumetroMaestro(const Medidor* medidor, RelojPantalla& reloj, QWidget* padre = nullptr);

    // The master level, 0 without a meter.
    static Lectura nivelDe(const Medidor* medidor);
};

} // namespace tarvela
