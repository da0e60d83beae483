#pragma once

// Main thread.

#include <QColor>
#include <QString>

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

// The controls the full and the compact strip share, each bound to the deck's MezclaPlato
// (made without a parent: the strip lays them out).
struct ControlesCanal {
    QLabel* numero;
    Perilla* agudos;
    Perilla* medios;
    Perilla* bajos;
    Perilla* filtro;
    BotonDJ* auriculares;
    Fader* fader;
    VumetroPlato* vumetro;
};

ControlesCanal controlesCanal(Deck& deck, const MedidasCanal& medidas);

} // namespace tarvela
