/*
 * Lines up one effects block per deck and a master block in a single row, each bound to its own
 * deck or to the engine, and paints the background behind them.
 */
#include "ui/decks/BarraFX.h"

#include "decks/Motor.h"
#include "ui/controls/Color.h"
#include "ui/decks/FXPlato.h"
#include "ui/decks/enlacesFX.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tarvela {

using namespace Qt::StringLiterals;

BarraFX::BarraFX(Motor& motor, const std::vector<Deck*>& platos, QWidget* padre) : QWidget(padre) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(10, 3, 10, 3);
    fila->setSpacing(10);
    for (Deck* d : platos) {
        // Created without a parent: adding it to the row, already installed on this widget, makes
        // the bar its owner.
        platos_.push_back(new FXPlato(*d));
        fila->addWidget(platos_.back(), 1, Qt::AlignVCenter);
    }
    master_ = new BloqueFX(u"FX MASTER"_s, Color::blanco,
                           {enlaceFxMaster(motor, 0), enlaceFxMaster(motor, 1)});
    // All blocks have stretch 1, but this one stops at 300 pixels and leaves further width to the
    // decks.
    master_->setMaximumWidth(anchoMaximoMaster);
    fila->addWidget(master_, 1, Qt::AlignVCenter);
}

void BarraFX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Color::panel2);
}

} // namespace tarvela
