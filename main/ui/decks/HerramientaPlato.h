#pragma once

// Main thread.

#include "ui/controls/CaraBoton.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tarvela {

class BotonDJ;
class BotonMantener;
class Deck;

// What the tools of a deck panel's tabs share: the deck they act on, held weakly, and the
// buttons that read their lit state from it and act on it (nothing once the deck is gone).
//
// A tool is destroyed at every tab switch, perhaps with a control held: that control then
// lets go and the deck announces the change, which must no longer reach the tool being
// destroyed. So the tool hears the deck only through alCambiar(), which ends first.
class HerramientaPlato : public QWidget {
    Q_OBJECT

public:
    ~HerramientaPlato() override;

    // The deck; none once it is gone.
    Deck* deck() const;

protected:
    using Lectura = std::function<bool(const Deck&)>;

    HerramientaPlato(Deck& deck, QWidget* padre);

    // Runs `f` after every change the deck announces, while the tool lives.
    void alCambiar(std::function<void()> f);

    // A state read from the deck, heard through its changes; false once it is gone.
    Enlace<bool> leer(Lectura f) const;
    // A button never lit when `lit` is empty.
    BotonDJ* nuevoBoton(QString texto, Lectura lit, EstiloBoton estilo,
                        std::function<void(Deck&)> accion) const;
    // A hold button: the action hears the press and the release.
    BotonMantener* nuevoMantener(QString texto, Lectura lit, EstiloBoton estilo,
                                 std::function<void(Deck&, bool)> accion) const;

private:
    QPointer<Deck> deck_;
};

} // namespace tarvela
