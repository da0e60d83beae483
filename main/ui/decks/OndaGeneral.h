#pragma once

// Main thread.

#include "ui/decks/VistaOnda.h"

namespace tarvela {

// A deck's overview, as the deck panel and the Automix page place it. No tooltip.
class OndaGeneral : public VistaOnda {
    Q_OBJECT

public:
    explicit OndaGeneral(Deck& deck, QWidget* padre = nullptr);
};

} // namespace tarvela
