#pragma once

// Main thread.

#include "ui/controls/VistaTiempo.h"

namespace tarvela {

class Deck;

// A deck's time readout: the position heard (the deck's clock as its tick leaves it, read
// without a lock: the render thread's lock is no place for the window; 0 without a track)
// and the time left of the track, looked at whenever the deck moves or changes. The deck
// is held weakly: once it is gone nothing is drawn.
class TiempoPlato : public VistaTiempo {
    Q_OBJECT

public:
    explicit TiempoPlato(const Deck& deck, QWidget* padre = nullptr);
    TiempoPlato(const Deck& deck, RelojPantalla& reloj, QWidget* padre = nullptr);

    // The deck's reading, nothing once the deck is gone.
    static Lectura tiempoDe(const Deck& deck);
};

} // namespace tarvela
