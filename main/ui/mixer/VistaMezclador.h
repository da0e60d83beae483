#pragma once

// Main thread.

#include "ui/controls/Plegable.h"
#include "ui/controls/Pliegues.h"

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
//
// Short of height it folds, in this order: the "Fader Start" checkbox onto the menus' row,
// the knobs two by two, then the knobs' captions (into their tooltips).
class VistaMezclador : public QWidget, public Plegable {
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

    int altoPlegado() override { return pliegues_.altoMinimo(); }
    int anchoPara(int alto) override { return pliegues_.minimoPara(alto).width(); }
    Pliegues& pliegues() { return pliegues_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    Panel* panel_ = nullptr;
    std::vector<CanalMezcla*> canales_;
    ColumnaMaster* columna_ = nullptr;
    CrossfaderConFlechas* crossfader_ = nullptr;
    Pliegues pliegues_{*this};
};

} // namespace tarvela
