#pragma once

// Main thread.

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;
class QToolButton;

namespace tarvela {

// The small pictures of the library views, drawn by us (the desktop's icon themes differ from
// machine to machine). Each is named after what it shows.
enum class Simbolo {
    notaCasa,           // the whole library: a house with a note
    pelicula,           // videos: a film strip
    listaNumerada,      // the Automix queue: numbered lines
    grabar,             // recordings: a ring around a dot
    carpetaLlena,       // a root folder
    carpeta,            // a subfolder
    listaMusica,        // a playlist: lines and a note
    engranaje,          // a smart list: a gear
    reloj,              // a history session: a clock
    chevronDerecha,     // a folded folder
    chevronAbajo,       // an open folder
    flechaCircular,     // read the folders again
    carpetaMas,         // add a folder
    mas,                // add
    menosCirculo,       // remove
    nota,               // an audio track: a note
    auriculares,        // pre-listen: headphones
    auricularesSonando, // pre-listen playing: headphones cut out of a filled disc
    chevronArriba,      // sorted ascending
    deshacer,           // undo: an arrow turning back to the left
    rehacer,            // redo: the same to the right
    onda,               // an audio recording: bars of a waveform
    papelera,           // move to the trash: a bin
};

// Draws the symbol in `color`, fitted into the square centred in `caja`. Each size, colour
// and pixel ratio is drawn once and kept.
void pintarSimbolo(QPainter& p, Simbolo s, const QRectF& caja, const QColor& color);

// The symbol as the icon of one of the desktop's own buttons, `lado` logical pixels square,
// sharp at pixel ratios 1 and 2.
QIcon iconoSimbolo(Simbolo s, const QColor& color, int lado = 16);

// A flat button of the desktop showing only the symbol, in white, 14 logical pixels square,
// with its help text; it never takes the keyboard focus.
QToolButton* botonSimbolo(Simbolo s, const QString& ayuda);

} // namespace tarvela
