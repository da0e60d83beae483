#pragma once

// Any thread: plain records and a pure function over a library read on the main thread.

#include "library/Carpeta.h"
#include "library/SeleccionBiblioteca.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tarvela {

class Biblioteca;

// One line of the library sidebar, as it is shown.
struct FilaLateral {
    enum class Tipo {
        seccion,  // a section title without buttons ("BIBLIOTECA")
        cabecera, // a section title with its buttons
        entrada,  // a row that selects what the track list shows
        pista,    // the hint shown while there are no root folders
    };
    // The buttons of a section header.
    enum class Cabecera { ninguna, carpetas, playlists, inteligentes, historial };
    // The context menu of a row.
    enum class Menu { ninguno, carpeta, raiz, playlist, inteligente, sesion };

    Tipo tipo = Tipo::entrada;
    QString titulo{};
    QString simbolo{}; // a name of FiguraSimbolo's table
    SeleccionBiblioteca seleccion{};
    std::optional<int> total{}; // shown only when above 0
    int nivel = 0;              // folder depth below its root
    bool hijos = false;         // a folder with subfolders: it has a fold button
    bool plegada = false;       // ...and they are hidden
    QString ruta{};             // a folder's path; empty on rows that are no folders
    Cabecera cabecera = Cabecera::ninguna;
    Menu menu = Menu::ninguno;
    QUuid id{}; // the playlist, smart list or session of the row

    bool operator==(const FilaLateral&) const = default;
};

// The lines of the sidebar for the library as it is now: "BIBLIOTECA" and its four rows
// (`videos` tracks are videos), "CARPETAS" and the folder trees (a folder in `cerradas`
// shows no subfolders) or the hint, then the playlists, the smart lists and the history.
std::vector<FilaLateral> filasLateral(const Biblioteca& biblioteca, const QSet<QString>& cerradas,
                                      int videos);

} // namespace tarvela
