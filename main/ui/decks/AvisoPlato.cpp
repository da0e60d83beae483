/*
 * Keeps a label and its own visibility in step with a deck's message. Everything shown is set in
 * refrescar, run once at construction and again on each Deck::cambio.
 */
#include "ui/decks/AvisoPlato.h"

#include "decks/Deck.h"
#include "ui/controls/BotonSimbolo.h"
#include "ui/controls/Color.h"
#include "ui/decks/rotulo.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal letraAviso = 10;
constexpr qreal ladoCerrarAviso = 13;

} // namespace

AvisoPlato::AvisoPlato(Deck& deck, QWidget* padre) : QWidget(padre), deck_(&deck) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    texto_ = rotulo({}, letraAviso, Color::naranja);
    texto_->setWordWrap(true);
    // Two lines at most.
    texto_->setMaximumHeight(2 * QFontMetrics(texto_->font()).lineSpacing());
    texto_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    fila->addWidget(texto_, 1);
    // The click handler holds a guarded pointer, so a click after the deck is gone does nothing.
    QPointer<Deck> d(&deck);
    cerrar_ = new BotonSimbolo(u"xmark.circle.fill"_s, Color::texto2, ladoCerrarAviso);
    connect(cerrar_, &QAbstractButton::clicked, this, [d] {
        // Only the deck's message is cleared here; hiding the widget is left to refrescar.
        if (d) d->ponerMensaje(std::nullopt);
    });
    fila->addWidget(cerrar_, 0, Qt::AlignVCenter);
    connect(&deck, &Deck::cambio, this, [this] { refrescar(); });
    refrescar();
}

void AvisoPlato::refrescar() {
    if (!deck_) return;
    const auto& m = deck_->mensaje();
    // The label is touched only for a different text. With no message it keeps the old one, unseen
    // because the widget is hidden.
    if (m && *m != texto_->text()) texto_->setText(*m);
    setVisible(m.has_value());
}

} // namespace tarvela
