#include "sampler/lecturaSample.h"

#include "audio/Fallo.h"
#include "audio/FuentePCM.h"
#include "plataforma/DecodificadorMedios.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace tarvela {

namespace {

constexpr int frecuenciaSample = 44100;
constexpr size_t framesBloqueSample = 65536;

// What the decoder and the cache say, as the reason after the file's name.
struct MotivoDicho {
    const char* fallo;
    const char* motivo;
};
constexpr MotivoDicho motivosDichos[] = {
    {"No se pudo leer el audio", "no es un archivo de audio que se pueda leer"},
    {"El archivo no tiene audio", "no tiene audio que se pueda leer"},
    {"Error al convertir", "su audio está dañado y no se puede leer"},
    {"No se encuentra el archivo", "ya no existe"},
};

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
    for (size_t k = 0; k < 2 * n; ++k)
        d[k] = static_cast<float>(bloque[k]) / 32768.0f;
}

std::vector<float> decodificarSample(const std::filesystem::path& archivo, int64_t maxFrames) {
    DecodificadorMedios d(archivo);
    if (!d.tieneAudio()) throw Fallo("El archivo no tiene audio");
    const int64_t limite = int64_t(maxMinutosSample) * 60 * frecuenciaSample;
    if (d.duracion() * frecuenciaSample > double(limite)) throw DemasiadoLargo{};
    // A length the file does not tell is counted while decoding, up to the limit.
    const bool contar = d.duracion() <= 0;
    std::vector<float> m;
    m.reserve(2 *
              size_t(std::min<int64_t>(
                  maxFrames, contar ? maxFrames : int64_t(d.duracion() * frecuenciaSample) + 1)));
    std::vector<int16_t> bloque(2 * framesBloqueSample);
    int64_t total = 0;
    while (const size_t n = d.leerAudio(bloque.data(), framesBloqueSample)) {
        anadirMuestras(m, bloque.data(),
                       size_t(std::clamp<int64_t>(maxFrames - total, 0, int64_t(n))));
        total += int64_t(n);
        if (total > limite) throw DemasiadoLargo{};
        if (!contar && total >= maxFrames) break;
    }
    if (total == 0) throw Fallo("El archivo no tiene audio");
    return m;
}

} // namespace

std::string motivoRuta(const std::filesystem::path& archivo) {
    // Without blocking: opening a named pipe for reading would wait for a writer.
    const int fd = ::open(archivo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "ya no existe";
        if (errno == EACCES || errno == EPERM) return "no tienes permiso para leerlo";
        return "no se puede leer";
    }
    struct stat st {};
    const bool leido = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!leido) return "no se puede leer";
    if (S_ISDIR(st.st_mode)) return "es una carpeta, no un archivo de audio";
    if (!S_ISREG(st.st_mode)) return "no es un archivo de audio";
    return {};
}

std::string motivoFallo(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "no hay memoria para leerlo";
    const std::string dicho = e.what();
    for (const MotivoDicho& m : motivosDichos)
        if (dicho == m.fallo) return m.motivo;
    std::string r = dicho;
    if (!r.empty() && r[0] >= 'A' && r[0] <= 'Z') r[0] = char(r[0] - 'A' + 'a');
    return r;
}

std::vector<float> leerSampleNuevo(const std::filesystem::path& archivo, int64_t maxFrames) {
    if (std::string m = motivoRuta(archivo); !m.empty()) throw Fallo(std::move(m));
    std::error_code ec;
    if (std::filesystem::file_size(archivo, ec) > uintmax_t(maxBytesSample) && !ec)
        throw Fallo("pesa más de " + std::to_string(maxBytesSample / 1000000000) +
                    " GB, demasiado para un pad");
    try {
        return decodificarSample(archivo, maxFrames);
    } catch (const DemasiadoLargo&) {
        throw Fallo(textoLargo());
    } catch (const std::exception& e) {
        throw Fallo(motivoFallo(e));
    }
}

std::vector<float> leerSampleGuardado(const std::filesystem::path& archivo, int64_t maxFrames) {
    if (std::string m = motivoRuta(archivo); !m.empty()) throw Fallo(std::move(m));
    std::shared_ptr<const FuentePCM> fuente;
    try {
        fuente = FuentePCM::abrir(archivo);
    } catch (const std::exception& e) {
        throw Fallo(motivoFallo(e));
    }
    const int64_t n = std::min(fuente->frames(), maxFrames);
    std::vector<float> m;
    m.reserve(size_t(2 * n));
    anadirMuestras(m, fuente->datos(), size_t(n));
    return m;
}

} // namespace tarvela
