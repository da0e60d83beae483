#pragma once

// Main thread.

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tarvela {

class BotonDJ;
class BotonMantener;
class Deck;

// The deck's hands-on row under the platter: CUE SET, CUE (held; Ctrl at the press or at the
// release forces slip for that moment), play and SYNC; below, pitch bend, key lock, key shift
// by semitones (within ±12), key match, slip and eject. Every control reads the deck and
// writes one member or calls one operation.
class Transporte : public QWidget {
    Q_OBJECT

public:
    explicit Transporte(Deck& deck, QWidget* padre = nullptr);
    ~Transporte() override;

    // The key shift as shown: "%+d", or "0" without a shift.
    static QString textoTransponer(int semitonos);

    BotonDJ& cueSet() const { return *cueSet_; }
    BotonMantener& cue() const { return *cue_; }
    BotonDJ& play() const { return *play_; }
    BotonDJ& sync() const { return *sync_; }
    BotonMantener& bendAbajo() const { return *bendAbajo_; }
    BotonMantener& bendArriba() const { return *bendArriba_; }
    BotonDJ& key() const { return *key_; }
    BotonDJ& bemol() const { return *bemol_; }
    QLabel& transponer() const { return *transponer_; }
    BotonDJ& sostenido() const { return *sostenido_; }
    BotonDJ& match() const { return *match_; }
    BotonDJ& slip() const { return *slip_; }
    BotonDJ& expulsar() const { return *expulsar_; }

private:
    void refrescar();

    QPointer<Deck> deck_;
    BotonDJ* cueSet_ = nullptr;
    BotonMantener* cue_ = nullptr;
    BotonDJ* play_ = nullptr;
    BotonDJ* sync_ = nullptr;
    BotonMantener* bendAbajo_ = nullptr;
    BotonMantener* bendArriba_ = nullptr;
    BotonDJ* key_ = nullptr;
    BotonDJ* bemol_ = nullptr;
    QLabel* transponer_ = nullptr;
    BotonDJ* sostenido_ = nullptr;
    BotonDJ* match_ = nullptr;
    BotonDJ* slip_ = nullptr;
    BotonDJ* expulsar_ = nullptr;
};

} // namespace tarvela
