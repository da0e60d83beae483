#pragma once

// Main thread: pads, menus and the sheet act inside their own event handling.

#include "ui/decks/HerramientaPlato.h"

#include <array>
#include <memory>
#include <optional>

class QMenu;
class QPushButton;

namespace tarvela {

class BotonConMenu;
class HojaNombre;
class Marbete;

// The "Cues" tab of a deck panel: the deck's eight hot cues as pads in four columns and two
// rows. A click jumps to a cue or sets an empty one, Alt-click sets it again here, Shift-click
// loops from it; in edit mode ("Editar") a click deletes it. Each pad's context menu sets,
// loops, renames, recolours and deletes its cue; a small sheet renames it. The cues and the
// edit mode are the deck's; the view keeps only the sheet's slot and text.
class HerrCues : public HerramientaPlato {
    Q_OBJECT

public:
    static constexpr int columnas = 4;
    static constexpr int separacion = 4;
    static constexpr int altoPad = 28;
    static constexpr qreal letraMarca = 9;
    static constexpr qreal margenMarca = 3;
    // The colour names of the "Color" menu, by colour number.
    static constexpr std::array<const char*, 9> nombresColor{
        "Azul", "Cian", "Gris", "Verde", "Naranja", "Rosa", "Púrpura", "Rojo", "Amarillo"};

    explicit HerrCues(Deck& deck, QWidget* padre = nullptr);
    ~HerrCues() override;

    // What a click on pad i does, by the keys of the click: in edit mode it deletes; else Alt
    // sets the cue again here, Shift loops from it, no key jumps to it (or sets it).
    static void accionPad(Deck& deck, int i, Qt::KeyboardModifiers teclas);
    // A pad's caption, colour and lit state, as the deck stands.
    static QString textoPad(const Deck& deck, int i);
    static QColor colorPad(const Deck& deck, int i);
    static bool padEncendido(const Deck& deck, int i);
    // The delete mark on pad i: edit mode, and the slot holds a cue.
    static bool padMarcado(const Deck& deck, int i);

    BotonConMenu& pad(int i) const { return *pads_[size_t(i)]; }
    QPushButton& botonEditar() const { return *editar_; }
    Marbete& ayuda() const { return *ayuda_; }
    // Pad i's context menu, built afresh for the cue as it is now.
    std::unique_ptr<QMenu> menuPad(int i);

    // The rename sheet: opened for slot i with its cue's name; none before the first.
    void renombrar(int i);
    const std::optional<int>& renombrando() const { return renombrando_; }
    HojaNombre* hoja() const { return hoja_; }

private:
    void refrescar();

    std::array<BotonConMenu*, 8> pads_{};
    Marbete* ayuda_;
    QPushButton* editar_;
    HojaNombre* hoja_ = nullptr;
    std::optional<int> renombrando_;
    QString nombre_;
};

} // namespace tarvela
