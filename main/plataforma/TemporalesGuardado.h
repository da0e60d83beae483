#pragma once

// Any thread: a plain function over the file system.

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace tarvela {

// Removes from `carpeta` what saves of the named files left when the program was killed
// half-way: QSaveFile writes a file into an unnamed temporary where the file system allows it,
// else into "<name>.XXXXXX" beside it, with six random letters of mixed case, and a kill
// leaves that behind. Only such names are removed, and only regular files last written over a
// minute ago (so that another running copy of the program, saving now, keeps its temporary).
// A word a person might give a copy ("backup", "BACKUP", "Viejos") is never taken for one:
// it has one case, or is capitalised. Failures are ignored; nothing else is touched.
void quitarTemporalesDeGuardado(const std::filesystem::path& carpeta,
                                std::initializer_list<std::string_view> archivos);

} // namespace tarvela
