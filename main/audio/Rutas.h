#pragma once

// Main thread and background queues; never the render thread (touches the file system).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvela {

// The program's folders, each created (with its parents) whenever it is asked for;
// a folder that cannot be created is still returned.
class Rutas {
public:
    Rutas() = delete;

    // "TARVDJ_DATOS" when set (even empty), else ~/.local/share/Tarvela DJ. Fixed for the
    // life of the process.
    static std::filesystem::path soporte();
    // ~/.cache/Tarvela DJ; the environment variable does not move it.
    static std::filesystem::path cache();
    static std::filesystem::path musica();
    static std::filesystem::path grabaciones() { return sub("Grabaciones"); }
    static std::filesystem::path samples() { return sub("Samples"); }
    static std::filesystem::path sub(std::string_view nombre);

    // Content key of a file: the first 12 bytes of the SHA-256 of textoClave, in
    // lowercase hex. Moving, renaming, rewriting or touching the file changes it.
    static std::string clave(const std::filesystem::path& archivo);
    // "path|size|time": the time is the shortest decimal that reads back as the same
    // double, always with a decimal point and never in exponent notation.
    static std::string textoClave(const std::string& ruta, int64_t tamano, double tiempo);
};

} // namespace tarvela
