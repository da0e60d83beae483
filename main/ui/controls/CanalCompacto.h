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

// One deck's row of the compact mixer: the deck number, the three equaliser knobs with
// their kills, "FILTER", the headphone cue, and the channel fader with its meter in a row
// 62 high. No gain, no auto-gain reading and no crossfader side: those set in the full
// mixer stay in force. Reads and writes the deck's own MezclaPlato.
class CanalCompacto : public QWidget {
    Q_OBJECT

public:
    static constexpr int altoFader = 62;

    explicit CanalCompacto(Deck& deck, QWidget* padre = nullptr);

    int deckID() const { return id_; }
    QLabel& numero() const { return *numero_; }
    Perilla& agudos() const { return *agudos_; }
    Perilla& medios() const { return *medios_; }
    Perilla& bajos() const { return *bajos_; }
    Perilla& filtro() const { return *filtro_; }
    BotonDJ& auriculares() const { return *auriculares_; }
    Fader& fader() const { return *fader_; }
    VumetroPlato& vumetro() const { return *vumetro_; }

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

} // namespace tarvela
