#include "ui/decks/Herramientas.h"

#include "decks/Deck.h"
#include "ui/decks/HerrBPM.h"
#include "ui/decks/HerrCues.h"
#include "ui/decks/HerrFX.h"
#include "ui/decks/HerrLoops.h"
#include "ui/decks/HerrSalto.h"
#include "ui/decks/HerrSlicer.h"
#include "ui/decks/HerrVinilo.h"
#include "ui/decks/Segmentos.h"
#include "ui/decks/pilas.h"

#include <QVBoxLayout>

#include <algorithm>

#include <vector>

namespace tarvela {

Herramientas::Herramientas(Deck& deck, QWidget* padre) : QWidget(padre), deck_(&deck) {
    auto* pila = columnaDe(this, separacion);
    std::vector<QString> textos;
    for (PestanaHerramienta p : todasLasPestanas)
        textos.push_back(textoDe(p));
    selector_ =
        new Segmentos(std::move(textos),
                      Enlace<int>([this] { return int(pestana_); },
                                  [this](int k) { ponerPestana(todasLasPestanas[size_t(k)]); }),
                      Segmentos::pequeno());
    pila->addWidget(selector_, 0, Qt::AlignHCenter);
    area_ = new QWidget;
    area_->setFixedHeight(altoArea(deck));
    // The tool at the top; what it leaves of the height stays empty below it.
    columnaDe(area_, 0)->addStretch(1);
    pila->addWidget(area_, 1);
    mostrarHerramienta();
}

Herramientas::~Herramientas() {
    // The tool first, while the area it sits in still stands.
    herramienta_.reset();
}

int Herramientas::altoArea(Deck& deck) {
    static const int alto = [&deck] {
        int a = altoMinimo;
        for (PestanaHerramienta p : todasLasPestanas)
            a = std::max(a, crear(p, deck)->minimumSizeHint().height());
        return a;
    }();
    return alto;
}

void Herramientas::ponerPestana(PestanaHerramienta p) {
    if (p == pestana_) return;
    pestana_ = p;
    mostrarHerramienta();
    selector_->refrescar();
}

std::unique_ptr<QWidget> Herramientas::crear(PestanaHerramienta p, Deck& deck) {
    switch (p) {
    case PestanaHerramienta::cues:
        return std::make_unique<HerrCues>(deck);
    case PestanaHerramienta::loops:
        return std::make_unique<HerrLoops>(deck);
    case PestanaHerramienta::salto:
        return std::make_unique<HerrSalto>(deck);
    case PestanaHerramienta::slicer:
        return std::make_unique<HerrSlicer>(deck);
    case PestanaHerramienta::bpm:
        return std::make_unique<HerrBPM>(deck);
    case PestanaHerramienta::fx:
        return std::make_unique<HerrFX>(deck);
    case PestanaHerramienta::vinilo:
        return std::make_unique<HerrVinilo>(deck);
    }
    return nullptr;
}

void Herramientas::mostrarHerramienta() {
    // The old tool goes first: a control held in it lets go, and the deck hears that before
    // the new tool reads it.
    herramienta_.reset();
    if (!deck_) return;
    herramienta_ = crear(pestana_, *deck_);
    static_cast<QVBoxLayout*>(area_->layout())->insertWidget(0, herramienta_.get());
    // At once, not at the next turn of the event loop as a new child of a shown widget would.
    herramienta_->show();
}

} // namespace tarvela
