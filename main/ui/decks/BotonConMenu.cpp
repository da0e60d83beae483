#include "ui/decks/BotonConMenu.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace tarvela {

BotonConMenu::BotonConMenu(QString texto, Enlace<bool> activo, EstiloBoton estilo,
                           AccionConTeclas accion, Menu menu, QWidget* padre)
    : BotonDJ(std::move(texto), std::move(activo), std::move(estilo), std::move(accion), padre),
      menu_(std::move(menu)) {}

void BotonConMenu::contextMenuEvent(QContextMenuEvent* e) {
    // The menu lives here, not under the button: its panel may go while it is open.
    const std::unique_ptr<QMenu> m = menu_();
    if (m) m->exec(e->globalPos());
}

} // namespace tarvela
