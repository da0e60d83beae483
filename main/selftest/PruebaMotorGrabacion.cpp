// The self-test's recordings: both decks' kicks against deck A's grid, the mix as audio, then as
// a movie with its sound.

#include "audio/EtapaMaestra.h"
#include "audio/Fallo.h"
#include "audio/MezcladorRT.h"
#include "audio/unidades.h"
#include "decks/Deck.h"
#include "decks/Motor.h"
#include "decks/VideoMotor.h"
#include "plataforma/DecodificadorMedios.h"
#include "selftest/Arnes.h"
#include "selftest/BombosGrabados.h"
#include "selftest/PruebaMotor.h"
#include "selftest/Resultados.h"

#include <cmath>
#include <system_error>
#include <vector>

namespace tarvela {

namespace {

namespace fs = std::filesystem;

// The audio file's frames decoded, interleaved stereo; none when it does not open as audio.
std::optional<std::vector<int16_t>> audioDe(const fs::path& archivo) {
    try {
        DecodificadorMedios d(archivo);
        if (!d.tieneAudio()) return std::nullopt;
        std::vector<int16_t> audio, bloque(2 * 8192);
        while (const size_t n = d.leerAudio(bloque.data(), 8192))
            audio.insert(audio.end(), bloque.begin(), bloque.begin() + 2 * std::ptrdiff_t(n));
        return audio;
    } catch (const Fallo&) {
        return std::nullopt;
    }
}

// The audio file's length in seconds, counting its decoded frames; none when it does not
// open as audio.
std::optional<double> segundosDeAudio(const fs::path& archivo) {
    const auto audio = audioDe(archivo);
    if (!audio) return std::nullopt;
    return double(audio->size() / 2) / frecuenciaMotor;
}

// How long each deck is heard alone in the recording of the kicks, and how much of it is
// left out after a change of the crossfader, while its gains glide.
constexpr double segundosPorDeck = 2.0;
constexpr double margenCambio = 0.3;
constexpr int lecturasPorDeck = 20;
// Both decks' kicks within this of deck A's beats.
constexpr double msBombosMaximo = 10;

} // namespace

void PruebaMotor::bombosGrabados() {
    Deck& a = a_;
    Deck& b = b_;
    if (!(a.bpm() > 0 && b.bpm() > 0)) return;
    AnilloAudio& anillo = m_.mezclador().anilloGrabacion;
    // Nothing enters the ring while no recording runs: its total now is the recording's
    // frame 0.
    const int64_t inicio = anillo.totalEscrito();
    RelojGrabacion reloj(inicio, EtapaMaestra::retardoLim);
    m_.alternarGrabacion(ModoGrabacion::audio);
    const auto archivo = archivoGrabando(m_);
    const auto escuchar = [&](double crossfader) {
        m_.ponerCrossfader(crossfader);
        const int64_t desde = anillo.totalEscrito();
        for (int i = 0; i < lecturasPorDeck; ++i) {
            esperar(segundosPorDeck / lecturasPorDeck);
            DeckRT& rt = a.rt();
            rt.candado.con([&] {
                reloj.anotar(rt.salidas, rt.posEnSalida(), rt.velActual, anillo.totalEscrito());
            });
        }
        return desde;
    };
    // A alone, then B alone: each deck's kicks against A's grid.
    const int64_t conA = escuchar(-1) - inicio;
    const int64_t conB = escuchar(1) - inicio;
    m_.terminarGrabacion();
    esperar(0.5);
    m_.ponerCrossfader(-1);
    const auto audio = archivo ? audioDe(*archivo) : std::nullopt;
    if (archivo) {
        std::error_code ec;
        fs::remove(*archivo, ec);
    }
    std::optional<double> msA, msB;
    if (audio && reloj.valido()) {
        const double sr = a.rt().sr;
        const int64_t cuadros = int64_t(audio->size() / 2);
        const int64_t margen = int64_t(margenCambio * frecuenciaMotor);
        const double periodo = a.duracionBeat() / reloj.velocidad();
        const auto beatDe = [&](double cuadro) { return a.beatEn(reloj.posicion(cuadro) / sr); };
        msA = msBombosRejilla(audio->data(), std::max<int64_t>(conA, 0) + margen,
                              std::min(conB, cuadros), beatDe, periodo);
        msB = msBombosRejilla(audio->data(), conB + margen, cuadros, beatDe, periodo);
    }
    const bool paso =
        msA && msB && std::abs(*msA) < msBombosMaximo && std::abs(*msB) < msBombosMaximo;
    const auto ms = [](const std::optional<double>& v) {
        return v ? QString::asprintf("%+.1f ms", *v) : QStringLiteral("sin pulso");
    };
    r_.ok(paso, QStringLiteral("bombos en la mezcla grabada sobre la rejilla de A (A ") + ms(msA) +
                    QStringLiteral(", B ") + ms(msB) + u')');
}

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
