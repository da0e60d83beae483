#pragma once

// Main thread.

#include "ui/mixer/CanalComun.h"

namespace tarvela {

class Deck;

// One deck's row of the compact mixer: the deck number, the three equaliser knobs with
// their kills, "FILTER", the headphone cue, and the channel fader with its meter in a row
// 62 high. No gain, no auto-gain reading and no crossfader side: those set in the full
// mixer stay in force. Reads and writes the deck's own MezclaPlato.
class CanalCompacto : public CanalComun {
    Q_OBJECT

public:
    static constexpr int altoFader = 62;

    explicit CanalCompacto(Deck& deck, QWidget* padre = nullptr);
};

} // namespace tarvela
