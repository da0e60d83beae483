#pragma once

// Main thread.

#include "ui/controls/Enlace.h"
#include "ui/decks/VistaOnda.h"

namespace tarvela {

// A deck's close-up, horizontal or upright, showing the zoom its owner holds. A zoom the
// user picks with the wheel or a pinch is written back to the owner on the next turn of the
// event loop, after the gesture has been handled; a zoom of the owner's reaches the view
// when the binding's model announces a change or the owner calls actualizar().
class OndaDetalle : public VistaOnda {
    Q_OBJECT

public:
    static inline const QString ayuda =
        QStringLiteral("Arrastra para hacer scratch · rueda o pellizco: zoom");
    // Zooms closer than this to the view's own are left alone, in seconds.
    static constexpr double toleranciaZoom = 0.001;

    OndaDetalle(Deck& deck, bool vertical, Enlace<double> zoom,
                std::optional<QString> numero = std::nullopt, QWidget* padre = nullptr);

    // Takes the owner's zoom when it differs from the view's by more than toleranciaZoom.
    void actualizar();

private:
    Enlace<double> zoomDueno_;
};

} // namespace tarvela
