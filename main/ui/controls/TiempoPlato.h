#pragma once

// Main thread.

#include "ui/controls/VistaTiempo.h"

namespace tarvela {

class Deck;

// A deck's time readout: the position heard now (read from the player, under the deck's
// lock, at every display frame; 0 without a track) and the time left of the track. The
// deck is held weakly: once it is gone nothing is drawn.
class TiempoPlato : public VistaTiempo {
    Q_OBJECT

public:
    explicit TiempoPlato(const Deck& deck, QWidget* padre = nullptr);
    TiempoPlato(const Deck& deck, RelojPantalla& reloj, QWidget* padre = nullptr);

    // The deck's reading, nothing once the deck is gone.
    static Lectura tiempoDe(const Deck& deck);
};

} // namespace tarvela
