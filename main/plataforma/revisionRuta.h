#pragma once

// Any thread (reads the disk: not the main thread's work).

#include <filesystem>
#include <string_view>

namespace tarvela {

// What is at a path the user handed over (a drop, a file chosen for a pad), as far as reading
// it goes.
enum class EstadoRuta {
    archivo,    // a regular file this program may open for reading
    noExiste,   // nothing there (any more), or a part of the path is not a folder
    sinPermiso, // there, but this program may not open it
    ilegible,   // there, but opening it failed otherwise
    carpeta,    // a folder (readable or not)
    especial,   // a pipe, a device or a socket: nothing a file's reader should open
};

// What the caller wanted at the path: a pad takes audio, the library audio and video.
enum class BuscadoEnRuta { audio, medios };

// Why a path in that state cannot be used, worded as the end of a message that names it
// ("No se puede usar «x»: ya no existe"); empty for a readable regular file. The wording of
// a folder and of a special file says what was wanted instead.
std::string_view motivoEstadoRuta(EstadoRuta estado, BuscadoEnRuta buscado);

// Opens the path without blocking (a named pipe would wait for a writer) and looks at what
// it opened; a link stands for its target.
EstadoRuta revisarRuta(const std::filesystem::path& ruta);

} // namespace tarvela
