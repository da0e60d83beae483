// The self-test's recordings: the mix as audio, then as a movie with its sound.

#include "audio/Fallo.h"
#include "audio/unidades.h"
#include "decks/Motor.h"
#include "plataforma/DecodificadorMedios.h"
#include "selftest/Arnes.h"
#include "selftest/PruebaMotor.h"
#include "selftest/Resultados.h"
#include "video/VideoMotor.h"

#include <cmath>
#include <system_error>
#include <vector>

namespace tarvela {

namespace {

namespace fs = std::filesystem;

// The audio file's length in seconds, counting its decoded frames; none when it does not
// open as audio.
std::optional<double> segundosDeAudio(const fs::path& archivo) {
    try {
        DecodificadorMedios d(archivo);
        if (!d.tieneAudio()) return std::nullopt;
        std::vector<int16_t> bloque(2 * 8192);
        int64_t cuadros = 0;
        while (const size_t n = d.leerAudio(bloque.data(), 8192))
            cuadros += int64_t(n);
        return double(cuadros) / frecuenciaMotor;
    } catch (const Fallo&) {
        return std::nullopt;
    }
}

} // namespace

void PruebaMotor::grabacionAudio() {
    m_.alternarGrabacion(ModoGrabacion::audio);
    esperar(3.0);
    const auto archivo = archivoGrabando(m_);
    m_.terminarGrabacion();
    esperar(0.5);
    const auto s = archivo ? segundosDeAudio(*archivo) : std::nullopt;
    if (!s) {
        r_.ok(false, QStringLiteral("grabación de audio"));
        return;
    }
    r_.ok(*s > 2.5 && *s < 4.0, QString::asprintf("grabación de audio de %.1f s", *s));
    std::error_code ec;
    fs::remove(*archivo, ec);
}

void PruebaMotor::grabacionVideo() {
    m_.alternarGrabacion(ModoGrabacion::video);
    // Only the movie this check makes is judged and deleted: the recordings folder holds the
    // user's own recordings too.
    const auto pelicula = archivoGrabando(m_);
    esperar(3.0);
    m_.terminarGrabacion();
    esperar(2.0);
    // The writer finishes a movie on its own queue: judge it once it is whole.
    for (int i = 0; i < 300 && m_.terminandoPelicula(); ++i)
        esperar(0.1);
    std::error_code ec;
    if (!pelicula || !fs::is_regular_file(*pelicula, ec)) {
        r_.ok(false, QStringLiteral("grabación de video"));
        return;
    }
    bool video = false, audio = false;
    double v = 0;
    try {
        const DecodificadorMedios d(*pelicula);
        video = d.tieneVideo();
        audio = d.tieneAudio();
        v = d.duracion();
    } catch (const Fallo&) {
    }
    const double fps = m_.video().fpsReal();
    const int fpsEntero = std::isfinite(fps) ? int(fps) : 0;
    r_.ok(video && audio && v > 2.0,
          QString::asprintf("grabación de video con audio (%.1f s, %d fps reales en el compositor)",
                            v, fpsEntero));
    if (!variablePresente("GUARDAR_VIDEO")) fs::remove(*pelicula, ec);
}

} // namespace tarvela
