#pragma once

// Main thread.

#include "decks/Motor.h"

#include <QPointer>
#include <QToolButton>

#include <optional>

class QMenu;

namespace tarvela {

// The header's recording menu, 120 wide: a red dot and "Grabar", or the running recording's
// kind and time ("Audio 1:05", "Video 0:12"). Its items start an audio or a video recording
// (not while one runs), stop the running one (listed only then) and open the recordings
// folder in the file browser. The menu is laid out again each time it opens.
class MenuGrabacion : public QToolButton {
    Q_OBJECT

public:
    static constexpr int ancho = 120;
    static constexpr int alto = 26;
    static constexpr qreal ladoPunto = 9;

    explicit MenuGrabacion(Motor& motor, QWidget* padre = nullptr);

    // The label for a recording mode (none: no recording) and the seconds recorded.
    static QString rotulo(const std::optional<ModoGrabacion>& modo, double segundos);
    QString rotulo() const;

    // Lays the items out for the engine's state now (what opening the menu does).
    void llenarMenu();
    QMenu& menuGrabacion() const { return *menu_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<Motor> motor_;
    QMenu* menu_;
    QString pintado_;
};

} // namespace tarvela
