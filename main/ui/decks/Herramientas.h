#pragma once

// Main thread.

#include "ui/decks/PestanaHerramienta.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tarvela {

class Deck;
class Segmentos;

// The tool area of a deck panel: a segmented picker of the seven tools over the tool chosen,
// which sits at the top of an area at least 76 high. The selected tab is this view's own (it
// starts on "Cues" and is never stored). The area is as high as the tallest tool needs,
// whichever is shown, so that the picker and the rows around the area stay where they are
// when the tab changes.
//
// Only the chosen tool exists: a switch destroys the tool shown, with its own state (the
// loop tool's mode, the text typed in the tempo field) and lets go of any control held in
// it (a roll, a slice, a censor, an instant effect), then builds the new one afresh.
class Herramientas : public QWidget {
    Q_OBJECT

public:
    static constexpr int altoMinimo = 76;
    static constexpr int separacion = 5;

    explicit Herramientas(Deck& deck, QWidget* padre = nullptr);
    ~Herramientas() override;

    PestanaHerramienta pestana() const { return pestana_; }
    void ponerPestana(PestanaHerramienta p);

    // The tool view of a tab for a deck, as the area shows it.
    static std::unique_ptr<QWidget> crear(PestanaHerramienta p, Deck& deck);
    // The area's height: at least altoMinimo, and what the tallest of the tools made for
    // that deck needs (measured once: every deck's tools are alike).
    static int altoArea(Deck& deck);

    Segmentos& selector() const { return *selector_; }
    // The tool shown; none once the deck is gone.
    QWidget* herramienta() const { return herramienta_.get(); }
    QWidget& area() const { return *area_; }

private:
    void mostrarHerramienta();

    QPointer<Deck> deck_;
    PestanaHerramienta pestana_ = PestanaHerramienta::cues;
    Segmentos* selector_;
    QWidget* area_;
    std::unique_ptr<QWidget> herramienta_;
};

} // namespace tarvela
