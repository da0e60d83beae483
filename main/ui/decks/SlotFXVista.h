#pragma once

// Main thread.

#include "decks/SlotFX.h"
#include "ui/controls/Color.h"
#include "ui/controls/Enlace.h"

#include <QWidget>

namespace tarvela {

class BotonDJ;
class Deslizador;
class MenuEfecto;

// One audio effect slot in a row: the effect menu, "ON", the dry/wet mix and the effect's
// parameter. It keeps nothing of its own: it shows the slot its binding reads and writes
// the whole slot back at every edit, which applies it.
class SlotFXVista : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoMenu = 104;
    static constexpr int anchoMenuCompacto = 84;
    static constexpr int separacion = 6;

    SlotFXVista(Enlace<SlotFX> slot, QColor color = Color::morado, bool compacto = false,
                QWidget* padre = nullptr);

    // What a click on "ON" makes of a slot: an empty one gets "Echo", then the switch flips.
    static SlotFX alternar(SlotFX s);
    // "ON" is lit only while the slot is on and holds an effect.
    static bool encendido(const SlotFX& s) { return s.activo && s.nombre.has_value(); }

    MenuEfecto& menu() const { return *menu_; }
    BotonDJ& boton() const { return *boton_; }
    Deslizador& mezcla() const { return *mezcla_; }
    Deslizador& parametro() const { return *parametro_; }

private:
    MenuEfecto* menu_;
    BotonDJ* boton_;
    Deslizador* mezcla_;
    Deslizador* parametro_;
};

} // namespace tarvela
