#pragma once

// The test's thread.

extern "C" {
#include <libavutil/rational.h>
}

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvela::pruebas {

// What FFmpeg reads of a movie: its streams and every video packet's time.
struct PeliculaLeida {
    std::string contenedor, codecVideo, codecAudio;
    AVRational fps{0, 1};
    int frecuencia = 0, canales = 0, ancho = 0, alto = 0;
    double duracion = 0;              // seconds
    std::vector<double> tiemposVideo; // seconds, in file order
    std::string primerPaquete;        // the first video packet's bytes
    // Each decoded picture's centre pixel as B, G, R (read in the movie's own colour space).
    std::vector<std::array<int, 3>> centros;
};

// Fails the calling test when the file cannot be opened.
PeliculaLeida leerPelicula(const std::filesystem::path& ruta);

} // namespace tarvela::pruebas
