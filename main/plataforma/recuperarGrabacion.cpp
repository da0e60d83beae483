#include "plataforma/recuperarGrabacion.h"

#include "audio/Fallo.h"
#include "plataforma/DecodificadorMedios.h"
#include "plataforma/Descriptor.h"
#include "plataforma/EscritorWav.h"
#include "plataforma/Mp4Fragmentado.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace tarvela {

namespace {

using Estado = Recuperacion::Estado;

constexpr const char* nadaQueReproducir = "se cortó antes de su primer segundo";

// An ordinary file leaves out the AAC encoder's priming (1024 frames) and the padding of its
// last frame (fewer than 1024), which FFmpeg plays from fragments: the repaired file may play
// that much less than the file in fragments and still have lost nothing.
constexpr double toleranciaSegundos = 2.0 * 1024 / DecodificadorMedios::frecuencia;

std::string extension(const std::filesystem::path& ruta) {
    std::string e = ruta.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e;
}

Recuperacion irrecuperable(std::string motivo) {
    return {Estado::irrecuperable, 0, std::move(motivo)};
}

// Left as it was: what played then, or nothing at all.
Recuperacion sinArreglo(double segundos, std::string motivo) {
    if (segundos > 0) return {Estado::sinReparar, segundos, std::move(motivo)};
    return irrecuperable(std::move(motivo));
}

// The WAV muxer writes its sizes as "unknown" first and the true ones at its end.
bool cabeceraWavSinTerminar(int fd) {
    unsigned char b[8];
    if (::pread(fd, b, 8, 0) != 8 || std::memcmp(b, "RIFF", 4) != 0) return true;
    return b[4] == 0xFF && b[5] == 0xFF && b[6] == 0xFF && b[7] == 0xFF;
}

// What the file plays as it stands, by the duration its container gives.
Recuperacion segunSuCabecera(const std::filesystem::path& ruta, Estado estado) {
    try {
        const DecodificadorMedios d(ruta);
        if (!d.tieneAudio() && !d.tieneVideo()) return irrecuperable(nadaQueReproducir);
        return {estado, d.duracion(), {}};
    } catch (const Fallo& f) {
        return irrecuperable(f.mensaje());
    }
}

// How long the file plays to the program's own reader: its audio decoded to the end, as a
// deck loads it, or, without audio, the duration its container gives. A failure midway ends
// what plays there; 0 when nothing can be read.
double segundosQueSuenan(const std::filesystem::path& ruta) {
    uint64_t frames = 0;
    try {
        DecodificadorMedios d(ruta);
        if (!d.tieneAudio()) return d.tieneVideo() ? d.duracion() : 0;
        std::vector<int16_t> bloque(2 * 8192);
        while (const size_t n = d.leerAudio(bloque.data(), 8192))
            frames += n;
    } catch (const Fallo&) {
    }
    return double(frames) / DecodificadorMedios::frecuencia;
}

Recuperacion repararMp4(const std::filesystem::path& ruta, int fd, const AntesDeReparar& antes) {
    const double previos = segundosQueSuenan(ruta);
    Mp4Ordinario o;
    try {
        o = hacerOrdinario(fd, ruta.filename().string(), antes);
    } catch (const Fallo& f) {
        return sinArreglo(previos, f.mensaje());
    }
    double ahora = 0;
    try {
        ahora = segundosQueSuenan(ruta);
    } catch (...) {
        (void)restaurar(fd, o.respaldo);
        throw;
    }
    if (ahora > 0 && ahora + toleranciaSegundos >= previos)
        return {o.completo ? Estado::completa : Estado::recuperada, ahora, {}};
    const std::string motivo = previos > 0 ? "reparada sonaba menos tiempo que sin reparar"
                                           : "no se puede leer, ni en fragmentos ni reparada";
    if (const int e = restaurar(fd, o.respaldo))
        return {Estado::sinReparar, ahora,
                motivo + ", y no se pudo dejar como estaba (" + std::strerror(e) + ")"};
    return sinArreglo(previos, motivo);
}

// The notes a repair keeps in its recording's mark: "reparando", followed by the respaldo
// once it has one, while it works; "resultado" with the outcome when that is not a file that
// plays.
constexpr std::string_view reparando = "reparando";
constexpr std::string_view resultado = "resultado";

std::string notaDe(const Recuperacion& r) {
    char segundos[32];
    const auto fin = std::to_chars(segundos, segundos + sizeof segundos, r.segundos).ptr;
    return std::string(resultado) + (r.estado == Estado::sinReparar ? " sinReparar " : " nada ") +
           std::string(segundos, fin) + '\n' + r.motivo;
}

std::optional<Recuperacion> recuperacionDe(std::string_view nota) {
    if (!nota.starts_with(resultado)) return std::nullopt;
    nota.remove_prefix(resultado.size());
    Recuperacion r;
    if (nota.starts_with(" sinReparar "))
        r.estado = Estado::sinReparar;
    else if (!nota.starts_with(" nada "))
        return std::nullopt;
    nota.remove_prefix(nota.find(' ', 1) + 1);
    const size_t linea = nota.find('\n');
    if (linea == std::string_view::npos) return std::nullopt;
    const auto [p, e] = std::from_chars(nota.data(), nota.data() + linea, r.segundos);
    if (e != std::errc() || p != nota.data() + linea) return std::nullopt;
    r.motivo = nota.substr(linea + 1);
    return r;
}

// Puts the file back as the respaldo says, if it still is what that repair left (no shorter
// than before it). An error's text, or nothing.
std::optional<std::string> devolver(const std::filesystem::path& ruta, const Respaldo& r) {
    const Descriptor a(ruta);
    struct stat st {};
    if (a.fd() < 0 || ::fstat(a.fd(), &st) != 0) return std::strerror(errno);
    if (uint64_t(st.st_size) < r.longitud) return "ya no es el archivo que dejó";
    if (const int e = restaurar(a.fd(), r)) return std::strerror(e);
    return std::nullopt;
}

std::string queFallo(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "no hubo memoria para repararla";
    } catch (const std::exception& e) {
        return std::string("su reparación falló (") + e.what() + ")";
    } catch (...) {
    }
    return "su reparación falló";
}

} // namespace

Recuperacion recuperarGrabacion(const std::filesystem::path& ruta, const AntesDeReparar& antes) {
    const Descriptor a(ruta);
    if (a.fd() < 0) return irrecuperable(std::string("no se puede abrir: ") + std::strerror(errno));
    if (extension(ruta) == ".wav") {
        if (!cabeceraWavSinTerminar(a.fd())) return segunSuCabecera(ruta, Estado::completa);
        if (!terminarCabeceraWav(ruta)) return irrecuperable(nadaQueReproducir);
        return segunSuCabecera(ruta, Estado::recuperada);
    }
    switch (formaMp4(a.fd())) {
    case FormaMp4::ordinaria:
        break;
    case FormaMp4::ilegible:
        return irrecuperable(nadaQueReproducir);
    case FormaMp4::fragmentada:
        return repararMp4(ruta, a.fd(), antes);
    }
    return segunSuCabecera(ruta, Estado::completa);
}

std::optional<Recuperacion> recuperarInterrumpida(const GrabacionesEnCurso& marcas,
                                                  const GrabacionesEnCurso::Marca& marca) {
    std::optional<GrabacionesEnCurso::Reparacion> reparacion = marcas.reparar(marca.grabacion);
    if (!reparacion) return std::nullopt;
    const std::string nota = reparacion->nota();
    if (std::optional<Recuperacion> anterior = recuperacionDe(nota)) return anterior;

    Recuperacion r;
    if (!nota.empty()) {
        // Begun at an earlier start and never finished: what stopped it (a crash, a kill)
        // would stop it again. The file goes back to what it was before it.
        r = {Estado::sinReparar, 0, "su reparación no terminó la última vez"};
        const std::string_view n(nota);
        if (n.size() > reparando.size() && n.starts_with(reparando))
            if (const std::optional<Respaldo> respaldo =
                    Respaldo::deTexto(n.substr(reparando.size() + 1)))
                if (const std::optional<std::string> error = devolver(marca.grabacion, *respaldo))
                    r.motivo += ", y no se pudo dejar como estaba (" + *error + ")";
    } else {
        try {
            reparacion->anotar(std::string(reparando));
            r = recuperarGrabacion(marca.grabacion, [&](const Respaldo& respaldo) {
                reparacion->anotar(std::string(reparando) + ' ' + respaldo.texto());
            });
        } catch (...) {
            // recuperarGrabacion has put the file back as it was.
            r = {Estado::sinReparar, 0, queFallo(std::current_exception())};
        }
    }
    if (r.estado == Estado::completa || r.estado == Estado::recuperada) {
        reparacion->olvidar();
        return r;
    }
    try {
        // Said again at every start, and never tried again.
        reparacion->anotar(notaDe(r));
    } catch (const Fallo&) {
        // The note of a repair begun stays: the next start says it did not finish.
    }
    return r;
}

} // namespace tarvela
