/*
 * Empties a layout from the front until takeAt returns null.
 */
#include "ui/controls/vaciar.h"

#include <QLayout>
#include <QWidget>

namespace tarvela {

void vaciar(QLayout* l) {
    while (QLayoutItem* item = l->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt handed the item over; deleting a widget's item leaves the widget itself alive.
        delete item;
    }
}

} // namespace tarvela
