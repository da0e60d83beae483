#pragma once

// Any thread: constants and pure functions.

#include <QColor>

#include <array>

namespace tarvela {

// The palette every panel draws with: sRGB components in 0 … 1 and an opacity.
namespace Color {

namespace detalle {
constexpr unsigned short canal(double v) {
    return static_cast<unsigned short>(v * 65535 + 0.5);
}
} // namespace detalle

// A constant colour from sRGB components in 0 … 1 (rounded to 16 bits per channel, as
// QColor::fromRgbF rounds them).
constexpr QColor rgb(double r, double g, double b, double opacidad = 1) {
    return QColor(QColor::Rgb, detalle::canal(opacidad), detalle::canal(r), detalle::canal(g),
                  detalle::canal(b));
}

// The components of the four deck colours, for drawing code that works with raw numbers.
inline constexpr std::array<std::array<double, 3>, 4> componentesDeck{{
    {0.24, 0.55, 1.0},
    {0.96, 0.3, 0.27},
    {0.25, 0.78, 0.42},
    {0.98, 0.68, 0.2},
}};

inline constexpr QColor fondo = rgb(0.045, 0.07, 0.11);    // the main window
inline constexpr QColor panel = rgb(0.075, 0.11, 0.17);    // every Panel, the library pane
inline constexpr QColor panel2 = rgb(0.1, 0.145, 0.215);   // a lighter fill (effects bar)
inline constexpr QColor texto2 = rgb(0.584, 0.671, 0.773); // captions, headings, counts
inline constexpr QColor deckA = rgb(0.24, 0.55, 1.0);      // deck 1, and the accent colour
inline constexpr QColor deckB = rgb(0.96, 0.3, 0.27);
inline constexpr QColor deckC = rgb(0.25, 0.78, 0.42);
inline constexpr QColor deckD = rgb(0.98, 0.68, 0.2);

// The standard named colours, tuned to read well on the dark panels.
inline constexpr QColor blanco = rgb(1, 1, 1);
inline constexpr QColor negro = rgb(0, 0, 0);
inline constexpr QColor rojo = rgb(1.0, 0.271, 0.227);
inline constexpr QColor naranja = rgb(1.0, 0.624, 0.039);
inline constexpr QColor amarillo = rgb(1.0, 0.839, 0.039);
inline constexpr QColor verde = rgb(0.188, 0.82, 0.345);
inline constexpr QColor cian = rgb(0.392, 0.824, 1.0);
inline constexpr QColor gris = rgb(0.557, 0.557, 0.576);
inline constexpr QColor rosa = rgb(1.0, 0.216, 0.373);
inline constexpr QColor morado = rgb(0.749, 0.353, 0.949);

// The colours hot cues and sampler pads can take, by the number they store.
inline constexpr std::array<QColor, 9> paletaCue{
    rgb(0.25, 0.5, 1.0), cian, gris, verde, naranja, rosa, morado, rojo, amarillo,
};

// The colour of deck `indice` (0 … 3; larger indices wrap every four).
constexpr const QColor& deck(int indice) {
    constexpr const QColor* colores[] = {&deckA, &deckB, &deckC, &deckD};
    return *colores[indice % 4];
}

// The cue palette entry of a colour number; numbers wrap in both directions.
constexpr const QColor& cue(int numero) {
    return paletaCue[((numero % 9) + 9) % 9];
}

// A copy of `c` at the given opacity (0 … 1), multiplied into its own.
inline QColor conOpacidad(QColor c, double opacidad) {
    c.setAlphaF(static_cast<float>(c.alphaF() * opacidad));
    return c;
}

} // namespace Color

// The components (red, green, blue) of the colour of deck `indice`, as Color::deck.
constexpr std::array<double, 3> rgbDeck(int indice) {
    return Color::componentesDeck[indice % 4];
}

} // namespace tarvela
