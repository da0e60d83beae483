#pragma once

// Main thread.

#include "ui/controls/VistaVumetro.h"

namespace tarvela {

class Deck;

// A channel's level meter: the deck's output level as the engine's tick leaves it in the
// deck's clock (read without a lock whenever the deck says it moved), 6 wide. The deck is
// held weakly: once it is gone the meter reads 0 and stays dark.
class VumetroPlato : public VistaVumetro {
    Q_OBJECT

public:
    static constexpr int ancho = 6;

    explicit VumetroPlato(const Deck& deck, QWidget* padre = nullptr);
    VumetroPlato(const Deck& deck, RelojPantalla& reloj, QWidget* padre = nullptr);

    // The deck's level, 0 once the deck is gone.
    static Lectura nivelDe(const Deck& deck);
};

} // namespace tarvela
