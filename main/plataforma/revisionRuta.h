#pragma once

// Any thread (reads the disk: not the main thread's work).

#include <filesystem>

namespace tarvela {

// What is at a path the user handed over (a drop, a file chosen for a pad), as far as reading
// it goes. Each caller words the reason for its own message.
enum class EstadoRuta {
    archivo,    // a regular file this program may open for reading
    noExiste,   // nothing there (any more), or a part of the path is not a folder
    sinPermiso, // there, but this program may not open it
    ilegible,   // there, but opening it failed otherwise
    carpeta,    // a folder (readable or not)
    especial,   // a pipe, a device or a socket: nothing a file's reader should open
};

// Opens the path without blocking (a named pipe would wait for a writer) and looks at what
// it opened; a link stands for its target.
EstadoRuta revisarRuta(const std::filesystem::path& ruta);

} // namespace tarvela
