/*
 * Turns audio files into interleaved stereo floats for a pad, along two routes that both check the
 * path first and share one int16-to-float scaling. A newly offered file must also pass a size and
 * a length limit and is decoded block by block, while a stored one is taken from the PCM source
 * that FuentePCM opens. Failures on either route are rethrown as a Fallo whose message is already
 * worded for the user, so motivoFallo can hand it back unchanged.
 */
#include "sampler/lecturaSample.h"

#include "audio/Fallo.h"
#include "audio/FuentePCM.h"
#include "plataforma/DecodificadorMedios.h"
#include "plataforma/revisionRuta.h"

#include <algorithm>
#include <new>

namespace tarvela {

namespace {

constexpr int frecuenciaSample = 44100;
// One block is 131,072 int16 values (256 KiB), about 1.5 s of sound.
constexpr size_t framesBloqueSample = 65536;

// The decoder's and the cache's failures, as the reason after the file's name.
struct MotivoTipo {
    TipoFallo tipo;
    const char* motivo;
};
constexpr MotivoTipo motivosTipo[] = {
    {TipoFallo::noEsAudio, "no es un archivo de audio que se pueda leer"},
    {TipoFallo::sinAudio, "no tiene audio que se pueda leer"},
    {TipoFallo::audioDanado, "su audio está dañado y no se puede leer"},
    {TipoFallo::sinMemoria, "no hay memoria para leerlo"},
    {TipoFallo::cacheNoEscrita, "no se pudo escribir la caché"},
    {TipoFallo::cacheNoAbierta, "no se pudo abrir la caché de audio"},
};

std::string motivoDeEstado(EstadoRuta estado) {
    return std::string(motivoEstadoRuta(estado, BuscadoEnRuta::audio));
}

// The reason of a failure met while opening or decoding the file; one of a kind the table
// does not word says only that the file could not be read.
std::string motivoLectura(const std::exception& e) {
    TipoFallo tipo = TipoFallo::otro;
    if (const auto* f = dynamic_cast<const Fallo*>(&e))
        tipo = f->tipo();
    else if (dynamic_cast<const std::bad_alloc*>(&e))
        tipo = TipoFallo::sinMemoria;
    // A file that vanishes after the path check gets the same words as one that was missing from
    // the start.
    if (tipo == TipoFallo::noExiste) return motivoDeEstado(EstadoRuta::noExiste);
    for (const MotivoTipo& m : motivosTipo)
        if (m.tipo == tipo) return m.motivo;
    return motivoDeEstado(EstadoRuta::ilegible);
}

// The length limit, kept apart from the decoder's failures.
struct DemasiadoLargo {};

std::string textoLargo() {
    return "dura más de " + std::to_string(maxMinutosSample) +
           " minutos, lo más largo que admite un pad";
}

// Appends the first `n` frames of the block as floats, as the cache's readers scale them.
void anadirMuestras(std::vector<float>& m, const int16_t* bloque, size_t n) {
    const size_t inicio = m.size();
    m.resize(inicio + 2 * n);
    float* d = m.data() + inicio;
    // Full scale maps to [-1, 1): -32768 gives -1.0 and 16384 gives 0.5.
    for (size_t k = 0; k < 2 * n; ++k)
        d[k] = static_cast<float>(bloque[k]) / 32768.0f;
}

std::vector<float> decodificarSample(const std::filesystem::path& archivo, int64_t maxFrames) {
    DecodificadorMedios d(archivo);
    if (!d.tieneAudio()) throw falloSinAudio();
    const int64_t limite = int64_t(maxMinutosSample) * 60 * frecuenciaSample;
    // The limit is 10 * 60 * 44100 = 26,460,000 frames; a declared length above it is refused
    // before any block is decoded.
    if (d.duracion() * frecuenciaSample > double(limite)) throw DemasiadoLargo{};
    // A length the file does not tell is counted while decoding, up to the limit.
    const bool contar = d.duracion() <= 0;
    std::vector<float> m;
    // The extra frame covers the fraction the cast drops. This is only a reservation: the vector
    // still grows if the declared length falls short.
    m.reserve(2 *
              size_t(std::min<int64_t>(
                  maxFrames, contar ? maxFrames : int64_t(d.duracion() * frecuenciaSample) + 1)));
    std::vector<int16_t> bloque(2 * framesBloqueSample);
    int64_t total = 0;
    while (const size_t n = d.leerAudio(bloque.data(), framesBloqueSample)) {
        // Keeps only what still fits: with maxFrames 1,323,000, twenty whole blocks give 1,310,720
        // frames and the next adds 12,280. Later blocks add 0, as the negative difference is
        // clamped.
        anadirMuestras(m, bloque.data(),
                       size_t(std::clamp<int64_t>(maxFrames - total, 0, int64_t(n))));
        total += int64_t(n);
        if (total > limite) throw DemasiadoLargo{};
        // With an unknown length the loop goes on after the sound is full, because only the count
        // can show that the file is too long.
        if (!contar && total >= maxFrames) break;
    }
    if (total == 0) throw falloSinAudio();
    return m;
}

} // namespace

std::string motivoRuta(const std::filesystem::path& archivo) {
    return motivoDeEstado(revisarRuta(archivo));
}

std::string motivoFallo(const std::exception& e) {
    if (const auto* f = dynamic_cast<const Fallo*>(&e); f && f->tipo() == TipoFallo::otro)
        return f->mensaje();
    return motivoLectura(e);
}

std::vector<float> leerSampleNuevo(const std::filesystem::path& archivo, int64_t maxFrames) {
    if (std::string m = motivoRuta(archivo); !m.empty()) throw Fallo(std::move(m));
    std::error_code ec;
    // On error file_size returns the largest uintmax_t, so without the ec test a failed query
    // would be reported as a file too big.
    if (std::filesystem::file_size(archivo, ec) > uintmax_t(maxBytesSample) && !ec)
        throw Fallo("pesa más de " + std::to_string(maxBytesSample / 1000000000) +
                    " GB, demasiado para un pad");
    try {
        return decodificarSample(archivo, maxFrames);
    } catch (const DemasiadoLargo&) {
        throw Fallo(textoLargo());
    } catch (const std::exception& e) {
        throw Fallo(motivoLectura(e));
    }
}

std::vector<float> leerSampleGuardado(const std::filesystem::path& archivo, int64_t maxFrames) {
    if (std::string m = motivoRuta(archivo); !m.empty()) throw Fallo(std::move(m));
    std::shared_ptr<const FuentePCM> fuente;
    try {
        fuente = FuentePCM::abrir(archivo);
    } catch (const std::exception& e) {
        throw Fallo(motivoLectura(e));
    }
    const int64_t n = std::min(fuente->frames(), maxFrames);
    std::vector<float> m;
    m.reserve(size_t(2 * n));
    anadirMuestras(m, fuente->datos(), size_t(n));
    return m;
}

} // namespace tarvela
