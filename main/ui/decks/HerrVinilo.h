#pragma once

// Main thread.

#include "ui/decks/HerramientaPlato.h"

#include <array>

namespace tarvela {

// The "Vinilo" tab of a deck panel: brake, backspin and forward spin; reverse as a switch,
// lit while on; and "CENSOR", which plays backwards only while held and lets the track go on
// where it would have been. No state of its own.
class HerrVinilo : public HerramientaPlato {
    Q_OBJECT

public:
    static constexpr int alto = 30;

    explicit HerrVinilo(Deck& deck, QWidget* padre = nullptr);

    // "BRAKE", "BACKSPIN", "FORWARDSPIN", "REVERSE".
    BotonDJ& boton(int k) const { return *botones_[size_t(k)]; }
    BotonMantener& censor() const { return *censor_; }

private:
    std::array<BotonDJ*, 4> botones_{};
    BotonMantener* censor_;
};

} // namespace tarvela
