#include "ui/decks/OndaDetalle.h"

#include <cmath>

namespace tarvela {

OndaDetalle::OndaDetalle(Deck& deck, bool vertical, Enlace<double> zoom,
                         std::optional<QString> numero, QWidget* padre)
    : VistaOnda(padre), zoomDueno_(std::move(zoom)) {
    ponerTipo(vertical ? Tipo::vertical : Tipo::detalle);
    ponerDeck(&deck);
    ponerZoom(zoomDueno_.leer());
    ponerNumero(std::move(numero));
    setToolTip(ayuda);
    alCambiarZoom = [this](double z) {
        // Not while the gesture is handled: the owner hears it on the next turn.
        QMetaObject::invokeMethod(
            this, [this, z] { zoomDueno_.escribir(z); }, Qt::QueuedConnection);
    };
    zoomDueno_.seguir(this, [this] { actualizar(); });
}

void OndaDetalle::actualizar() {
    const double z = zoomDueno_.leer();
    if (!(std::abs(zoom() - z) <= toleranciaZoom)) ponerZoom(z);
}

} // namespace tarvela
