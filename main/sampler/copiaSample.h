#pragma once

// Background jobs only: copies and compares files.

#include <filesystem>
#include <string>

namespace tarvela {

// Puts a file offered to a pad into the samples folder and returns its name there (valid UTF-8,
// no folder part: a name that is not UTF-8 gets "�" for its stray bytes). A file already in the
// folder is used where it is. Any other walks the series "name.ext", "name (2).ext",
// "name (3).ext"...: a file of the series with the same content is used as it is, and the first
// free name takes the copy. A file of the folder is never replaced, since saved presets refer to
// their samples by name. The copy appears whole or not at all, and no temporary file is left.
// Throws Fallo with the reason ("no se pudo copiar a la carpeta de samples...").
std::string copiarSample(const std::filesystem::path& origen, const std::filesystem::path& carpeta);

} // namespace tarvela
