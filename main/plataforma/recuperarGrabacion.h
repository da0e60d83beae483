#pragma once

// Background queues only (reads and writes the file).

#include <filesystem>
#include <string>

namespace tarvela {

struct Recuperacion {
    enum class Estado {
        completa,      // the file had been finished: nothing to do
        recuperada,    // cut short, made whole up to the interruption
        irrecuperable, // nothing in it can be played
    };
    Estado estado = Estado::irrecuperable;
    // What plays now (completa, recuperada).
    double segundos = 0;
    // Why nothing plays (irrecuperable), in Spanish, to follow a colon.
    std::string motivo;
};

// Makes whole a recording that the program that wrote it did not see end (a crash, a kill, a
// power cut): an MP4 or QuickTime file in fragments becomes an ordinary file with every whole
// sample, a WAV whose header lacks its sizes gets those of the samples on disk. A file
// already finished is left as it is. The outcome is checked by reading the file back.
Recuperacion recuperarGrabacion(const std::filesystem::path& ruta);

} // namespace tarvela
