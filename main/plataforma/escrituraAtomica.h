#pragma once

// Any thread: a plain function over the file system.

#include <QByteArray>

#include <filesystem>

namespace tarvela {

// Writes the bytes to a temporary file in the destination's folder, flushes it to disk and
// then renames it over the destination: the destination is always either its former
// content or the new one in full. On failure the temporary file is removed, the
// destination is untouched and Fallo is thrown.
void escribirAtomico(const std::filesystem::path& destino, const QByteArray& bytes);

} // namespace tarvela
