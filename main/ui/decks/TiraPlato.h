#pragma once

// Main thread.

#include "decks/Deck.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;

namespace tarvela {

class BotonDJ;
class BotonMantener;

// The compact deck style's one row: CUE (held), play, SYNC, the first four hot cues, the
// auto loop and the pitch as "%+.1f%%".
class TiraPlato : public QWidget {
    Q_OBJECT

public:
    static constexpr int alto = 24;
    static constexpr int numCues = 4;

    explicit TiraPlato(Deck& deck, QWidget* padre = nullptr);
    ~TiraPlato() override;

    // "+1.5%" for a pitch of 0.015.
    static QString textoPitch(double pitch);

    BotonMantener& cue() const { return *cue_; }
    BotonDJ& play() const { return *play_; }
    BotonDJ& sync() const { return *sync_; }
    BotonDJ& hotCue(int i) const { return *cues_[size_t(i)]; }
    BotonDJ& loop() const { return *loop_; }
    QLabel& pitch() const { return *pitch_; }

private:
    void refrescar();

    QPointer<Deck> deck_;
    BotonMantener* cue_ = nullptr;
    BotonDJ* play_ = nullptr;
    BotonDJ* sync_ = nullptr;
    std::array<BotonDJ*, numCues> cues_{};
    BotonDJ* loop_ = nullptr;
    QLabel* pitch_ = nullptr;
};

} // namespace tarvela
