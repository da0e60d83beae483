/*
 * Places two jump buttons around the current jump size, over a row of sizes to choose from. The
 * size lives in the deck: a choice calls ponerSaltoBeats(), and refrescar() copies the value into
 * the label when the deck announces a change. The jump buttons pass only a direction, -1 or 1.
 */
#include "ui/decks/HerrSalto.h"

#include "decks/Deck.h"
#include "ui/controls/BotonDJ.h"
#include "ui/controls/Color.h"
#include "ui/controls/Etiqueta.h"
#include "ui/controls/dibujo.h"
#include "ui/decks/pilas.h"
#include "ui/decks/rotulo.h"

#include <QLabel>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal letraTamano = 15;

} // namespace

HerrSalto::HerrSalto(Deck& deck, QWidget* padre) : HerramientaPlato(deck, padre) {
    auto* pila = columnaDe(this, 6);

    auto* arriba = fila(6);
    const EstiloBoton salto{.alto = 36, .letra = 14};
    atras_ = nuevoBoton(u"◀◀"_s, {}, salto, [](Deck& d) { d.saltar(-1); });
    adelante_ = nuevoBoton(u"▶▶"_s, {}, salto, [](Deck& d) { d.saltar(1); });
    auto* medio = columna(2);
    tamano_ = rotulo(formatoBeats(deck.saltoBeats()), letraTamano, Color::blanco, QFont::Bold);
    // This font replaces the one set through rotulo(), so bold has to be asked for again.
    QFont f = dibujo::fuenteFija(letraTamano);
    f.setBold(true);
    tamano_->setFont(f);
    tamano_->setAlignment(Qt::AlignCenter);
    medio->addWidget(tamano_, 0, Qt::AlignHCenter);
    medio->addWidget(new Etiqueta(u"BEATS"_s), 0, Qt::AlignHCenter);
    auto* centro = pagina(medio, 2);
    // A fixed width keeps the jump buttons in place when the text changes length, as from "1" to
    // "32".
    centro->setFixedWidth(anchoTamano);
    arriba->addWidget(atras_);
    arriba->addWidget(centro);
    arriba->addWidget(adelante_);
    pila->addLayout(arriba);

    auto* tamanos = fila(3);
    for (int k = 0; k < int(opciones.size()); ++k) {
        // Every size is a power of two and exact in a double, so the plain equality below works:
        // 1/8 is exactly 0.125.
        const double s = opciones[size_t(k)];
        // Lit on the exact size only: a jump of 3 beats lights none.
        opciones_[size_t(k)] = nuevoBoton(
            formatoBeats(s), [s](const Deck& d) { return d.saltoBeats() == s; },
            {.color = Color::cian, .alto = 20, .letra = 9}, [s](Deck& d) { d.ponerSaltoBeats(s); });
        tamanos->addWidget(opciones_[size_t(k)]);
    }
    pila->addLayout(tamanos);
    pila->addStretch(1);
    alCambiar([this] { refrescar(); });
}

void HerrSalto::refrescar() {
    if (const Deck* d = deck()) {
        const QString t = formatoBeats(d->saltoBeats());
        if (t != tamano_->text()) tamano_->setText(t);
    }
}

} // namespace tarvela
