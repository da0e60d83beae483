#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QStackedWidget;

namespace tarvela {

class BotonDJ;
class BotonMantener;
class Deck;
class PadXY;
class Segmentos;
class SlotFXVista;

// The "FX" tab of a deck panel, in three modes: "Manual", the deck's three effect slots;
// "Instant", six effects that sound while their button is held; "Pad", an XY pad on the
// first slot, the parameter across and the dry/wet mix upwards. Only the mode is its own
// (it starts at "Manual"); the rest is the deck's, changed through its operations.
class HerrFX : public QWidget {
    Q_OBJECT

public:
    enum Modo { manual = 0, instant = 1, pad = 2 };
    // Button captions, in the order of the deck's instant effects.
    static constexpr std::array<const char*, 6> nombresInstant{"Absorb", "Drift", "Sway",
                                                               "Crush",  "Punch", "Twist"};
    static constexpr int altoPad = 70;

    explicit HerrFX(Deck& deck, QWidget* padre = nullptr);
    ~HerrFX() override;

    int modo() const { return modo_; }
    void ponerModo(int m);
    // "Efecto del pad: " and the first slot's effect, "Echo" when it has none.
    static QString leyendaPad(const Deck& deck);

    BotonDJ& segmento(int m) const;
    SlotFXVista& slot(int i) const { return *slots_[size_t(i)]; }
    BotonMantener& botonInstant(int i) const { return *instant_[size_t(i)]; }
    PadXY& padXY() const { return *pad_; }
    QLabel& leyenda() const { return *leyenda_; }

private:
    void refrescar();

    QPointer<Deck> deck_;
    int modo_ = manual;
    Segmentos* selector_ = nullptr;
    std::array<SlotFXVista*, 3> slots_{};
    std::array<BotonMantener*, 6> instant_{};
    PadXY* pad_ = nullptr;
    QLabel* leyenda_ = nullptr;
    QStackedWidget* paginas_ = nullptr;
};

} // namespace tarvela
