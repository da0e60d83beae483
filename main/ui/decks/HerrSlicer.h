#pragma once

// Main thread.

#include "ui/decks/HerramientaPlato.h"

#include <array>

namespace tarvela {

// The "Slicer" tab of a deck panel: the slicer switch, its window of 4 or 8 beats and its loop
// switch, over eight hold pads, one per slice. The first press of a pad switches the slicer on; a
// release never switches it off. No state of its own.
class HerrSlicer : public HerramientaPlato {
    Q_OBJECT

public:
    explicit HerrSlicer(Deck& deck, QWidget* padre = nullptr);

    // What a slice pad does: a press switches the slicer on when it is off, then plays.
    static void accionSlice(Deck& deck, int i, bool presionado);

    // "SLICER", "4 beats", "8 beats", "LOOP".
    BotonDJ& boton(int k) const { return *botones_[size_t(k)]; }
    BotonMantener& slice(int i) const { return *slices_[size_t(i)]; }

private:
    std::array<BotonDJ*, 4> botones_{};
    std::array<BotonMantener*, 8> slices_{};
};

} // namespace tarvela
