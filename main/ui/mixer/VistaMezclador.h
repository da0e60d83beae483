#pragma once

// Main thread.

#include <QWidget>

#include <vector>

namespace tarvela {

class CanalMezcla;
class ColumnaMaster;
class CrossfaderConFlechas;
class Deck;
class Motor;
class Panel;

// The full mixer: one strip per deck given, the first half of them (rounded up) left of
// the master column and the rest right of it, the group centred, and the crossfader block
// below. It shows the decks it was made with; a new layout makes a new mixer.
class VistaMezclador : public QWidget {
    Q_OBJECT

public:
    static constexpr int relleno = 6;
    static constexpr int separacion = 6;

    VistaMezclador(Motor& motor, std::vector<Deck*> platos, QWidget* padre = nullptr);

    // How many of n decks stand left of the master column.
    static int izquierda(int n) { return (n + 1) / 2; }

    Panel& panel() const { return *panel_; }
    // The strips in display order.
    const std::vector<CanalMezcla*>& canales() const { return canales_; }
    ColumnaMaster& columna() const { return *columna_; }
    CrossfaderConFlechas& crossfader() const { return *crossfader_; }

private:
    Panel* panel_ = nullptr;
    std::vector<CanalMezcla*> canales_;
    ColumnaMaster* columna_ = nullptr;
    CrossfaderConFlechas* crossfader_ = nullptr;
};

} // namespace tarvela
