#pragma once

// Main thread.

#include "decks/Deck.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace tarvela {

// The deck's message under its panel, in orange on at most two lines, with a button that
// clears it. Present only while the deck has a message.
class AvisoPlato : public QWidget {
    Q_OBJECT

public:
    explicit AvisoPlato(Deck& deck, QWidget* padre = nullptr);

    QLabel& texto() const { return *texto_; }
    QAbstractButton& cerrar() const { return *cerrar_; }

private:
    void refrescar();

    QPointer<Deck> deck_;
    QLabel* texto_ = nullptr;
    QAbstractButton* cerrar_ = nullptr;
};

} // namespace tarvela
