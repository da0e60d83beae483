#pragma once

// Main thread.

#include <QWidget>

#include <vector>

namespace tarvela {

class BloqueFX;
class Deck;
class FXPlato;
class Motor;

// The strip that reaches every audio effect slot at once: a block for each deck shown, in
// the order given, then "FX MASTER" with the two master slots, on the lighter panel fill.
class BarraFX : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoMaximoMaster = 300;

    BarraFX(Motor& motor, const std::vector<Deck*>& platos, QWidget* padre = nullptr);

    int numPlatos() const { return int(platos_.size()); }
    FXPlato& plato(int k) const { return *platos_[size_t(k)]; }
    BloqueFX& master() const { return *master_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<FXPlato*> platos_;
    BloqueFX* master_;
};

} // namespace tarvela
