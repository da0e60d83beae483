#pragma once

// Main thread.

#include "ui/controls/BotonDJ.h"

#include <QMenu>

#include <functional>
#include <memory>

namespace tarvela {

// A flat button with a context menu, built afresh each time it opens (so that it shows the
// model as it is then) by the function its owner gives.
class BotonConMenu : public BotonDJ {
    Q_OBJECT

public:
    using Menu = std::function<std::unique_ptr<QMenu>()>;

    BotonConMenu(QString texto, Enlace<bool> activo, EstiloBoton estilo, AccionConTeclas accion,
                 Menu menu, QWidget* padre = nullptr);

    std::unique_ptr<QMenu> menu() const { return menu_(); }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    Menu menu_;
};

} // namespace tarvela
