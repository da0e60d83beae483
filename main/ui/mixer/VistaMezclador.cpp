/*
 * Builds the full mixer and registers its three folds. The constructor lays out the strips with
 * the master column among them, then adds the folds in the order they are to apply, each as a
 * function that folds on true and unfolds on false. From then on resizeEvent hands the current
 * height to pliegues_, which holds them.
 */
#include "ui/mixer/VistaMezclador.h"

#include "decks/Deck.h"
#include "decks/Motor.h"
#include "ui/controls/Panel.h"
#include "ui/mixer/CanalMezcla.h"
#include "ui/mixer/ColumnaMaster.h"
#include "ui/mixer/CrossfaderConFlechas.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvela {

VistaMezclador::VistaMezclador(Motor& motor, std::vector<Deck*> platos, QWidget* padre)
    : QWidget(padre) {
    auto* pila = new QVBoxLayout;
    pila->setSpacing(separacion);
    auto* canales = new QHBoxLayout;
    canales->setSpacing(separacion);
    canales->addStretch(1);
    const int n = int(platos.size());
    const int izq = izquierda(n);
    for (int k = 0; k < n; ++k) {
        if (k == izq) {
            columna_ = new ColumnaMaster(motor, motor.medidor());
            canales->addWidget(columna_);
        }
        auto* canal = new CanalMezcla(*platos[size_t(k)]);
        canales_.push_back(canal);
        canales->addWidget(canal);
    }
    // With 0 or 1 decks the loop never meets izq: one deck gives izq 1, while k stops at 0. From
    // two decks on izq is below n, so 2 decks put the column before strip 1 and 3 decks before
    // strip 2.
    if (!columna_) {
        columna_ = new ColumnaMaster(motor, motor.medidor());
        canales->addWidget(columna_);
    }
    canales->addStretch(1);
    pila->addLayout(canales, 1);
    crossfader_ = new CrossfaderConFlechas(motor);
    pila->addWidget(crossfader_);

    panel_ = Panel::envolver(this, pila, relleno);

    std::vector<QWidget*> partes{columna_, crossfader_};
    partes.insert(partes.end(), canales_.begin(), canales_.end());
    pliegues_.agregar([this](bool v) { crossfader_->ponerEnUnaFila(v); }, {crossfader_});
    const auto formas = [this](CanalMezcla::Forma canal, ColumnaMaster::Forma master) {
        for (CanalMezcla* c : canales_)
            c->ponerForma(canal);
        columna_->ponerForma(master);
    };
    pliegues_.agregar(
        [formas](bool v) {
            formas(v ? CanalMezcla::Forma::pares : CanalMezcla::Forma::columna,
                   v ? ColumnaMaster::Forma::compacta : ColumnaMaster::Forma::columna);
        },
        partes);
    pliegues_.agregar(
        [formas](bool v) {
            // Unfolding returns to the shapes of the fold before, not to the designed ones, so the
            // folds have to be undone in reverse order.
            formas(v ? CanalMezcla::Forma::paresSinTitulos : CanalMezcla::Forma::pares,
                   v ? ColumnaMaster::Forma::sinTitulos : ColumnaMaster::Forma::compacta);
        },
        partes);
}

void VistaMezclador::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    pliegues_.ajustar(height());
}

} // namespace tarvela
