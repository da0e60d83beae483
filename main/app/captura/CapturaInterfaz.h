#pragma once

// Main thread only.

#include "decks/Disposicion.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tarvela {

class Principal;

// "--captura <imagen> [pistas y disposiciones…]": the whole window drawn without a person,
// over the real engine with up to two tracks and a typical scene on the decks. Writes PNG
// pictures of the video engine's three outputs and of the window at twice its size, and
// prints how long the window takes to redraw when the crossfader moves and when every view
// of the engine redraws, and how long the two waveform views take to draw. Status 0; 1 when
// the window's picture cannot be made or written; 2, with the usage line and before anything
// runs, when one of the pictures would be written over one of the tracks or an existing
// folder.
int capturaInterfaz(const QString& imagen, const QStringList& argumentos,
                    std::FILE* consola = stdout);

// The further arguments, each kind in its order: an existing path (file or folder) is a
// track, a layout's raw text is a layout, anything else is ignored.
struct ArgumentosCaptura {
    QStringList pistas;
    std::vector<Disposicion> disposiciones;
};
ArgumentosCaptura ordenarArgumentosCaptura(const QStringList& argumentos);

// The window's size in logical pixels from "CAPTURA_TAM": the value split at every "x",
// empty pieces and pieces that are not decimal numbers dropped; exactly two numbers left
// (cut to whole pixels, each 1 … tamanoMaximoCaptura) are the width and the height.
// Otherwise, and without the variable, 1440 × 872.
inline constexpr const char* usoCaptura = "Uso: --captura <imagen.png> [pistas…] [disposición]";

inline constexpr QSize tamanoCapturaPorDefecto{1440, 872};
inline constexpr int tamanoMaximoCaptura = 16384;
QSize tamanoCaptura(const std::optional<QString>& valor);

// The waveform views' size from "ONDA_W" and "ONDA_H", each a decimal number cut to whole
// pixels, 1 … tamanoMaximoCaptura; a value missing or not such a number keeps its default.
inline constexpr QSize tamanoOndaPorDefecto{1280, 100};
QSize tamanoOndaCaptura(const std::optional<QString>& ancho, const std::optional<QString>& alto);

// Where the picture of a video output goes: the image path with its final ".png" replaced by
// "-<etiqueta>.png", or with "-<etiqueta>.png" appended when it does not end in ".png", so
// that no picture is written over another.
QString rutaImagenVideo(const QString& imagen, const QString& etiqueta);

// The caption of the text layer that "CAPTURA_TEXTO" adds.
inline constexpr const char* textoMuestraCaptura = "Tarvela DJ · Sesión en directo";

// The whole window repainted once per move, each move first announced (the engine telling
// every view that watches it that it changed): at most `movimientos` moves, fewer once
// `segundos` have passed (at least one). The milliseconds per move and the moves made.
struct RedibujoCompleto {
    double ms = 0;
    int movimientos = 0;
};
RedibujoCompleto redibujarVentanaCompleta(QWidget& ventana, const std::function<void()>& anunciar,
                                          int movimientos, double segundos);

// The window's picture: the window drawn into an image of twice its size at a pixel ratio
// of 2, the GL video views drawn from their own frames where the window's drawing leaves
// them. A null image when none could be made.
QImage imagenVentana(QWidget& ventana);

} // namespace tarvela
