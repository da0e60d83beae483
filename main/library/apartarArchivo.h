#pragma once

// Main thread (it touches the data folder).

#include <QString>

#include <filesystem>
#include <optional>

namespace tarvela {

// What became of a data file that could not be read.
struct Apartado {
    // Nothing is left at the file's place: it was already gone, or it has been moved.
    bool libre = false;
    // Where it went, when it was moved.
    std::optional<std::filesystem::path> destino;
};

// Moves an unreadable data file aside in its own folder, as "<base> ilegible
// yyyy-MM-dd HH.mm.ss.json" (with " 2", " 3"... when that name is taken), so that the first
// save over it does not destroy what may still be recovered from it. Never replaces a file.
// When the move fails, `libre` is false and nothing may be written at the file's place.
Apartado apartarArchivo(const std::filesystem::path& archivo, const QString& base);

} // namespace tarvela
