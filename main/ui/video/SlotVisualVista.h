#pragma once

// Main thread.

#include "ui/controls/Enlace.h"
#include "video/SlotVisual.h"

#include <QColor>
#include <QWidget>

class QMenu;
class QToolButton;

namespace tarvela {

class BotonDJ;
class Deck;
class Deslizador;
class VideoMotor;

// One visual-effect slot in a row: the effect menu ("Ninguno" and the effects a slot may
// hold, never the audio-driven " AV" ones), "ON", the amount and the parameter. It keeps
// nothing of its own: every edit writes the whole slot back through its binding.
class SlotVisualVista : public QWidget {
    Q_OBJECT

public:
    static constexpr int separacion = 6;
    static constexpr int anchoMenu = 110;
    static constexpr int anchoDeslizador = 70;

    SlotVisualVista(Enlace<SlotVisual> slot, QColor color, QWidget* padre = nullptr);

    // What a press of "ON" makes of a slot: an empty one gets "Kaleidoscope", then the
    // switch flips.
    static SlotVisual alternar(SlotVisual s);
    // "ON" is lit only while the slot is on and holds an effect.
    static bool encendido(const SlotVisual& s) { return s.activo && s.efecto.has_value(); }
    // The effects the menu offers after "Ninguno", in their order.
    static std::vector<EfectoVisual> efectosDeSlot();

    QToolButton& menu() const { return *menu_; }
    QMenu& entradas() const;
    BotonDJ& boton() const { return *boton_; }
    Deslizador& cantidad() const { return *cantidad_; }
    Deslizador& parametro() const { return *parametro_; }

private:
    void refrescar();

    Enlace<SlotVisual> slot_;
    QToolButton* menu_;
    BotonDJ* boton_;
    Deslizador* cantidad_;
    Deslizador* parametro_;
};

// Slot k (0, 1) of the deck's two visual slots, and of the program's two.
Enlace<SlotVisual> enlaceVisualDeck(Deck& deck, int k);
Enlace<SlotVisual> enlaceVisualMaster(VideoMotor& video, int k);

} // namespace tarvela
