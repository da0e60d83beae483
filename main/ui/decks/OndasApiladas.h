#pragma once

// Main thread.

#include "ui/controls/Enlace.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tarvela {

class Deck;
class OndaDetalle;

// One horizontal close-up per deck, stacked in the order given, 2 apart, each with rounded
// corners and its deck's number, all showing one zoom: zooming any row zooms them all.
class OndasApiladas : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 2;
    static constexpr qreal radioFila = 4;

    OndasApiladas(std::vector<Deck*> decks, Enlace<double> zoom, QWidget* padre = nullptr);

    // Rows follow the decks: a deck already shown keeps its row.
    void ponerDecks(const std::vector<Deck*>& decks);
    const std::vector<OndaDetalle*>& filas() const { return filas_; }

private:
    Enlace<double> zoom_;
    // The rows' binding: the owner's, and every row updated after each write.
    Enlace<double> zoomFilas_;
    QVBoxLayout* capas_;
    std::vector<OndaDetalle*> filas_;
};

} // namespace tarvela
