#pragma once

// Main thread.

#include "decks/SlotFX.h"
#include "ui/controls/Enlace.h"

#include <QWidget>

#include <vector>

namespace tarvela {

class Deck;
class Etiqueta;
class SlotFXVista;

// A caption over a column of compact effect slots whose "ON" buttons light in the
// caption's colour: a deck's three slots in the effects bar, or the two master slots.
class BloqueFX : public QWidget {
    Q_OBJECT

public:
    BloqueFX(const QString& titulo, const QColor& color, const std::vector<Enlace<SlotFX>>& enlaces,
             QWidget* padre = nullptr);

    Etiqueta& titulo() const { return *titulo_; }
    int numSlots() const { return int(slots_.size()); }
    SlotFXVista& slot(int i) const { return *slots_[size_t(i)]; }

private:
    Etiqueta* titulo_;
    std::vector<SlotFXVista*> slots_;
};

// The block of one deck in the effects bar: "FX PLATO " and its number, in its colour, over
// its three slots.
class FXPlato : public BloqueFX {
    Q_OBJECT

public:
    explicit FXPlato(Deck& deck, QWidget* padre = nullptr);
};

} // namespace tarvela
