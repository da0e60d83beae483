#pragma once

// Main thread.

#include "ui/decks/HerramientaPlato.h"

#include <array>

class QLabel;

namespace tarvela {

// The "Salto" tab of a deck panel: beat jumps back and forward by the deck's jump size, shown
// large between the two jump buttons, and a row of nine sizes to choose it from. No state of
// its own.
class HerrSalto : public HerramientaPlato {
    Q_OBJECT

public:
    // Jump sizes in beats.
    static constexpr std::array<double, 9> opciones{1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2, 4, 8, 16, 32};
    static constexpr int anchoTamano = 60;

    explicit HerrSalto(Deck& deck, QWidget* padre = nullptr);

    BotonDJ& atras() const { return *atras_; }
    BotonDJ& adelante() const { return *adelante_; }
    QLabel& tamano() const { return *tamano_; }
    BotonDJ& opcion(int k) const { return *opciones_[size_t(k)]; }

private:
    void refrescar();

    BotonDJ* atras_;
    BotonDJ* adelante_;
    QLabel* tamano_;
    std::array<BotonDJ*, 9> opciones_{};
};

} // namespace tarvela
