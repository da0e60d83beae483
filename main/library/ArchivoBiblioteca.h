#pragma once

// Main thread. The library file "biblioteca2.json" and the first-version files
// "biblioteca.json" and "carpetas.json".

#include "library/ListaInteligente.h"
#include "library/Pista.h"
#include "library/Playlist.h"
#include "library/Sesion.h"

#include <QByteArray>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <vector>

namespace tarvela {

// Everything the library keeps across runs.
struct Guardado {
    std::vector<Pista> pistas{};
    QStringList carpetas{}; // the root folders' real paths
    std::vector<Playlist> playlists{};
    std::vector<ListaInteligente> inteligentes{};
    std::vector<QUuid> cola{};
    std::vector<Sesion> sesiones{};

    bool operator==(const Guardado&) const = default;
};

namespace archivoBiblioteca {

inline constexpr const char* nombre = "biblioteca2.json";
inline constexpr const char* nombrePistasVersion1 = "biblioteca.json";
inline constexpr const char* nombreCarpetasVersion1 = "carpetas.json";

// Compact JSON. Throws Fallo when a number is not finite.
QByteArray codificar(const Guardado& g);
// All or nothing: throws Fallo when the text is not JSON, a key is missing or any element
// fails to read.
Guardado decodificar(const QByteArray& bytes);
// The library file; nothing when it cannot be read or does not decode.
std::optional<Guardado> leer(const std::filesystem::path& archivo);

// The first-version files; a file that is missing or fails to read gives nothing.
std::optional<std::vector<Pista>> leerPistasVersion1(const std::filesystem::path& archivo);
std::optional<QStringList> leerCarpetasVersion1(const std::filesystem::path& archivo);

} // namespace archivoBiblioteca
} // namespace tarvela
