#pragma once

// Main thread.

#include <QWidget>

class QLabel;

namespace tarvela {

class BotonDJ;
class Deck;
class Fader;
class Perilla;
class VumetroPlato;

// The sizes in which a mixer strip draws the controls both strips have.
struct MedidasCanal {
    qreal perilla = 24;  // the equaliser and filter knobs
    int anchoBoton = 34; // the headphone button, 20 high
    qreal letraBoton = 11;
    int anchoFader = 28;
};

// What the full and the compact strip of a deck share: the deck number, the three equaliser
// knobs with their kills, "FILTER", the headphone cue and the channel fader with its meter,
// each bound to the deck's MezclaPlato. Made without a place: each strip lays them out.
class CanalComun : public QWidget {
    Q_OBJECT

public:
    int deckID() const { return id_; }
    QLabel& numero() const { return *numero_; }
    Perilla& agudos() const { return *agudos_; }
    Perilla& medios() const { return *medios_; }
    Perilla& bajos() const { return *bajos_; }
    Perilla& filtro() const { return *filtro_; }
    BotonDJ& auriculares() const { return *auriculares_; }
    Fader& fader() const { return *fader_; }
    VumetroPlato& vumetro() const { return *vumetro_; }

protected:
    CanalComun(Deck& deck, const MedidasCanal& medidas, QWidget* padre);

private:
    int id_;
    QLabel* numero_ = nullptr;
    Perilla* agudos_ = nullptr;
    Perilla* medios_ = nullptr;
    Perilla* bajos_ = nullptr;
    Perilla* filtro_ = nullptr;
    BotonDJ* auriculares_ = nullptr;
    Fader* fader_ = nullptr;
    VumetroPlato* vumetro_ = nullptr;
};

// A fader beside its meter, 3 apart, centred in a row that its caller sizes.
QWidget* filaFader(QWidget* fader, QWidget* vumetro);

} // namespace tarvela
