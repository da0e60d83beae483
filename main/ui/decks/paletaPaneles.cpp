/*
 * Builds the palette that gives standard Qt widgets the colours of the dark panels. The same
 * colours go to the Active and Inactive groups, then a smaller set to Disabled.
 */
#include "ui/decks/paletaPaneles.h"

#include "ui/controls/Color.h"

namespace tarvela {

QPalette paletaPaneles() {
    QPalette p;
    // Qt switches to Inactive when the window loses the focus; filling both groups alike keeps the
    // panels from changing colour then.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, Color::panel);
        p.setColor(g, QPalette::WindowText, Color::blanco);
        p.setColor(g, QPalette::Base, Color::fondo);
        p.setColor(g, QPalette::AlternateBase, Color::panel2);
        p.setColor(g, QPalette::Text, Color::blanco);
        p.setColor(g, QPalette::Button, Color::panel2);
        p.setColor(g, QPalette::ButtonText, Color::blanco);
        p.setColor(g, QPalette::Highlight, Color::deckA);
        p.setColor(g, QPalette::HighlightedText, Color::blanco);
        p.setColor(g, QPalette::PlaceholderText, Color::texto2);
        p.setColor(g, QPalette::ToolTipBase, Color::panel2);
        p.setColor(g, QPalette::ToolTipText, Color::blanco);
        // Light to Shadow are the roles Qt styles draw bevels and frames with, so they too must
        // suit a dark fill.
        p.setColor(g, QPalette::Light, Color::conOpacidad(Color::blanco, 0.25));
        p.setColor(g, QPalette::Midlight, Color::conOpacidad(Color::blanco, 0.15));
        p.setColor(g, QPalette::Mid, Color::panel2);
        p.setColor(g, QPalette::Dark, Color::fondo);
        p.setColor(g, QPalette::Shadow, Color::negro);
    }
    // Disabled texts take the colour placeholders have, and the button fill drops from panel2 to
    // panel. Roles not named here, such as Highlight, stay unset for this group.
    p.setColor(QPalette::Disabled, QPalette::WindowText, Color::texto2);
    p.setColor(QPalette::Disabled, QPalette::Text, Color::texto2);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Color::texto2);
    p.setColor(QPalette::Disabled, QPalette::Window, Color::panel);
    p.setColor(QPalette::Disabled, QPalette::Button, Color::panel);
    p.setColor(QPalette::Disabled, QPalette::Base, Color::fondo);
    return p;
}

} // namespace tarvela
