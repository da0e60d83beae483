/*
 * Lays out one button per text over a single integer binding and keeps no copy of the choice. Each
 * button lights up when the binding reads its own index; a click writes that index and then
 * repaints the whole row, since the button that was lit before has to go dark too.
 */
#include "ui/decks/Segmentos.h"

#include "ui/controls/BotonDJ.h"
#include "ui/controls/dibujo.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPointer>

#include <cmath>

namespace tarvela {

namespace {

// Room at each side of a segment's text.
constexpr qreal margen = 7;
constexpr int separacionSegmentos = 2;

} // namespace

Segmentos::Segmentos(std::vector<QString> textos, Enlace<int> elegido, EstiloBoton estilo,
                     QWidget* padre)
    : QWidget(padre), elegido_(std::move(elegido)) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(separacionSegmentos);
    const QFontMetricsF fm(dibujo::fuente(estilo.letra, QFont::Bold));
    const bool natural = !estilo.ancho;
    for (int k = 0; k < int(textos.size()); ++k) {
        EstiloBoton e = estilo;
        // Rounded up so a fraction never cuts the text: an advance of 30.2 gives ceil(30.2 + 14) =
        // 45. This must come before the text is moved into the button below.
        if (natural) e.ancho = int(std::ceil(fm.horizontalAdvance(textos[size_t(k)]) + 2 * margen));
        auto* b =
            new BotonDJ(std::move(textos[size_t(k)]),
                        Enlace<bool>([this, k] { return elegido_.leer() == k; }), e, [this, k] {
                            // What the choice shows may take this picker away with it.
                            QPointer<Segmentos> yo(this);
                            elegido_.escribir(k);
                            if (yo) refrescar();
                        });
        // A plain pointer for lookup only: the layout makes this widget the button's parent, which
        // deletes it.
        segmentos_.push_back(b);
        fila->addWidget(b);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Segmentos::refrescar() {
    for (BotonDJ* s : segmentos_)
        s->update();
}

} // namespace tarvela
