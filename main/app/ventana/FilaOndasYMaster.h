#pragma once

// Main thread.

#include "ui/controls/Enlace.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QHBoxLayout;

namespace tarvela {

class Deck;
class Motor;
class OndaDetalle;
class OndasApiladas;
class VisorMaster;

// The waveform row of the two-deck layouts. While any of its decks has a video: the first
// deck's close-up, the master tile (as high as the row, 16:9) and the second deck's close-up,
// 6 apart; otherwise the decks' close-ups stacked in one panel. It changes arrangement only
// when that condition changes.
class FilaOndasYMaster : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 6;
    static constexpr qreal radioOnda = 4;

    FilaOndasYMaster(Motor& motor, std::vector<Deck*> decks, Enlace<double> zoom,
                     QWidget* padre = nullptr);

    // At least one of the decks has a video.
    static bool hayVideo(const std::vector<Deck*>& decks);

    bool conVideo() const { return visor_ != nullptr; }
    // With a video: the master tile and the two close-ups; else the stack.
    VisorMaster* visor() const { return visor_; }
    const std::vector<OndaDetalle*>& ondas() const { return ondas_; }
    OndasApiladas* apiladas() const { return apiladas_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void disponer();

    Motor& motor_;
    std::vector<QPointer<Deck>> decks_;
    Enlace<double> zoom_;
    QHBoxLayout* fila_;
    VisorMaster* visor_ = nullptr;
    std::vector<OndaDetalle*> ondas_;
    OndasApiladas* apiladas_ = nullptr;
};

} // namespace tarvela
