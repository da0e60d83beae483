/*
 * Keeps a column of close-ups in step with a list of decks and one shared zoom. ponerDecks()
 * reuses the rows it can, builds the missing ones and retires the rest. New rows are bound to
 * zoomFilas_, which wraps the owner's binding, so a zoom written by one row reaches the others
 * too.
 */
#include "ui/decks/OndasApiladas.h"

#include "decks/Deck.h"
#include "ui/decks/OndaDetalle.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvela {

OndasApiladas::OndasApiladas(std::vector<Deck*> decks, Enlace<double> zoom, QWidget* padre)
    : QWidget(padre), zoom_(std::move(zoom)), capas_(new QVBoxLayout(this)) {
    capas_->setContentsMargins(0, 0, 0, 0);
    capas_->setSpacing(separacion);
    // Guarded and tested after the owner's write, since that write runs outside code, during which
    // this widget might go.
    QPointer<OndasApiladas> yo(this);
    zoomFilas_ = Enlace<double>([z = zoom_] { return z.leer(); },
                                [z = zoom_, yo](double v) {
                                    z.escribir(v);
                                    if (yo)
                                        for (OndaDetalle* f : yo->filas_)
                                            f->actualizar();
                                },
                                [z = zoom_](QObject* receptor, std::function<void()> alCambiar) {
                                    return z.seguir(receptor, std::move(alCambiar));
                                });
    ponerDecks(decks);
}

void OndasApiladas::ponerDecks(const std::vector<Deck*>& decks) {
    std::vector<OndaDetalle*> nuevas;
    for (Deck* d : decks) {
        if (!d) continue;
        auto it = std::find_if(filas_.begin(), filas_.end(),
                               [d](OndaDetalle* f) { return f && f->deck() == d; });
        if (it != filas_.end()) {
            // The old slot is then emptied, so the clean-up below spares this row; a deck listed
            // twice finds no row the second time and gets a new one.
            nuevas.push_back(*it);
            *it = nullptr;
            continue;
        }
        auto* f = new OndaDetalle(*d, false, zoomFilas_, d->numero(), this);
        f->ponerRadio(radioFila);
        nuevas.push_back(f);
    }
    for (OndaDetalle* f : filas_)
        if (f) {
            // Hidden at once (a scratch on it ends), freed once its events are over.
            capas_->removeWidget(f);
            f->hide();
            f->deleteLater();
        }
    filas_ = std::move(nuevas);
    for (OndaDetalle* f : filas_) {
        // Taken out and added again so that kept rows follow the new order: from A, B to B, A they
        // swap places.
        capas_->removeWidget(f);
        capas_->addWidget(f);
    }
}

} // namespace tarvela
