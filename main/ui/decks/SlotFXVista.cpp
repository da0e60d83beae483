/*
 * Joins four controls to one slot binding: the menu and the two sliders each edit a single field
 * through a binding derived from it, while the button reads the whole slot, transforms it and
 * writes it back. The view holds no slot value, so an edit starts from what the binding reads.
 */
#include "ui/decks/SlotFXVista.h"

#include "ui/controls/BotonDJ.h"
#include "ui/controls/MenuEfecto.h"
#include "ui/decks/Deslizador.h"
#include "ui/decks/enlacesFX.h"

#include <QHBoxLayout>

namespace tarvela {

using namespace Qt::StringLiterals;

// Works on its own copy, so nothing changes until the caller writes the result: an empty slot that
// is off comes back as "Echo" and on.
SlotFX SlotFXVista::alternar(SlotFX s) {
    if (!s.nombre) s.nombre = u"Echo"_s;
    s.activo = !s.activo;
    return s;
}

SlotFXVista::SlotFXVista(Enlace<SlotFX> slot, QColor color, bool compacto, QWidget* padre)
    : QWidget(padre) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(separacion);

    menu_ =
        new MenuEfecto(campoDe(slot, &SlotFX::nombre), compacto ? anchoMenuCompacto : anchoMenu);
    // The writer is left empty because this binding only lights the button; the click handler does
    // the writing.
    const Enlace<bool> lit([slot] { return encendido(slot.leer()); }, {}, oyenteDe(slot));
    boton_ = new BotonDJ(u"ON"_s, lit, {.color = color, .ancho = 30, .alto = 17, .letra = 8.5},
                         [slot] { slot.escribir(alternar(slot.leer())); });
    mezcla_ = new Deslizador(campoDe(slot, &SlotFX::mezcla), 0, 1, 1000, color);
    mezcla_->setToolTip(u"Mezcla (dry/wet)"_s);
    parametro_ = new Deslizador(campoDe(slot, &SlotFX::parametro), 0, 1, 1000, color);
    parametro_->setToolTip(u"Parámetro"_s);

    // Menu and button have no stretch, so the two sliders share the spare width equally.
    fila->addWidget(menu_, 0, Qt::AlignVCenter);
    fila->addWidget(boton_, 0, Qt::AlignVCenter);
    fila->addWidget(mezcla_, 1, Qt::AlignVCenter);
    fila->addWidget(parametro_, 1, Qt::AlignVCenter);
}

} // namespace tarvela
