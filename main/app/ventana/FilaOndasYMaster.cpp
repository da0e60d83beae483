/*
 * Shows the decks' waveforms in one of two arrangements, with or without the master video tile.
 * Each deck's change signal compares the arrangement wanted with the one on screen, which the
 * presence of visor_ records, and disponer rebuilds the row when they differ. Decks are held
 * through QPointer, so a destroyed one is passed over.
 */
#include "app/ventana/FilaOndasYMaster.h"

#include "decks/Deck.h"
#include "ui/controls/vaciar.h"
#include "ui/decks/OndaDetalle.h"
#include "ui/decks/OndasApiladas.h"
#include "ui/video/VisorMaster.h"

#include <QHBoxLayout>

#include <cmath>

namespace tarvela {

FilaOndasYMaster::FilaOndasYMaster(Motor& motor, std::vector<Deck*> decks, Enlace<double> zoom,
                                   QWidget* padre)
    : QWidget(padre), motor_(motor), zoom_(std::move(zoom)), fila_(new QHBoxLayout(this)) {
    fila_->setContentsMargins(0, 0, 0, 0);
    fila_->setSpacing(separacion);
    for (Deck* d : decks) {
        decks_.emplace_back(d);
        // Every deck change (60 a second while one plays) only compares one condition.
        connect(d, &Deck::cambio, this, [this] {
            bool video = false;
            for (const QPointer<Deck>& d : decks_)
                video = video || (d && d->videoURL());
            if ((video && decks_.size() >= 2) != conVideo()) disponer();
        });
    }
    disponer();
}

bool FilaOndasYMaster::hayVideo(const std::vector<Deck*>& decks) {
    for (const Deck* d : decks)
        if (d && d->videoURL()) return true;
    return false;
}

void FilaOndasYMaster::disponer() {
    std::vector<Deck*> decks;
    for (const QPointer<Deck>& d : decks_)
        if (d) decks.push_back(d);
    vaciar(fila_);
    // The pointers led to the widgets just cleared from the row; conVideo reads visor_, so it must
    // be null when the stack is built.
    visor_ = nullptr;
    apiladas_ = nullptr;
    ondas_.clear();
    if (hayVideo(decks) && decks.size() >= 2) {
        for (int i : {0, 1}) {
            auto* onda =
                new OndaDetalle(*decks[size_t(i)], false, zoom_, decks[size_t(i)]->numero());
            onda->ponerRadio(radioOnda);
            ondas_.push_back(onda);
        }
        visor_ = new VisorMaster(motor_);
        fila_->addWidget(ondas_[0], 1);
        fila_->addWidget(visor_);
        fila_->addWidget(ondas_[1], 1);
        // A new tile may come without any resize of the row, so it is sized here; the handler does
        // not use its argument. A row 150 high gives 266.67, rounded to 267 wide.
        resizeEvent(nullptr);
    } else {
        apiladas_ = new OndasApiladas(decks, zoom_);
        fila_->addWidget(apiladas_);
    }
}

void FilaOndasYMaster::resizeEvent(QResizeEvent*) {
    // The tile is as high as the row and 16:9 wide.
    if (visor_) visor_->setFixedSize(int(std::lround(height() * 16.0 / 9)), height());
}

} // namespace tarvela
