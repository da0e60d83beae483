#include "plataforma/recuperarGrabacion.h"

#include "audio/Fallo.h"
#include "plataforma/DecodificadorMedios.h"
#include "plataforma/Descriptor.h"
#include "plataforma/EscritorWav.h"
#include "plataforma/Mp4Fragmentado.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace tarvela {

namespace {

constexpr const char* nadaQueReproducir = "se cortó antes de su primer segundo";

std::string extension(const std::filesystem::path& ruta) {
    std::string e = ruta.extension().string();
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
    return e;
}

Recuperacion irrecuperable(std::string motivo) {
    return {Recuperacion::Estado::irrecuperable, 0, std::move(motivo)};
}

// The WAV muxer writes its sizes as "unknown" first and the true ones at its end.
bool cabeceraWavSinTerminar(int fd) {
    unsigned char b[8];
    if (::pread(fd, b, 8, 0) != 8 || std::memcmp(b, "RIFF", 4) != 0) return true;
    return b[4] == 0xFF && b[5] == 0xFF && b[6] == 0xFF && b[7] == 0xFF;
}

} // namespace

Recuperacion recuperarGrabacion(const std::filesystem::path& ruta) {
    Recuperacion::Estado estado = Recuperacion::Estado::completa;
    {
        const Descriptor a(ruta);
        if (a.fd() < 0)
            return irrecuperable(std::string("no se puede abrir: ") + std::strerror(errno));
        const std::string ext = extension(ruta);
        if (ext == ".wav") {
            if (cabeceraWavSinTerminar(a.fd())) {
                if (!terminarCabeceraWav(ruta)) return irrecuperable(nadaQueReproducir);
                estado = Recuperacion::Estado::recuperada;
            }
        } else {
            switch (formaMp4(a.fd())) {
            case FormaMp4::ordinaria:
                break;
            case FormaMp4::ilegible:
                return irrecuperable(nadaQueReproducir);
            case FormaMp4::fragmentada:
                try {
                    if (!hacerOrdinario(a.fd(), ruta.filename().string()).completo)
                        estado = Recuperacion::Estado::recuperada;
                } catch (const Fallo& f) {
                    return irrecuperable(f.mensaje());
                }
                break;
            }
        }
    }
    try {
        const DecodificadorMedios d(ruta);
        if (!d.tieneAudio() && !d.tieneVideo()) return irrecuperable(nadaQueReproducir);
        return {estado, d.duracion(), {}};
    } catch (const Fallo& f) {
        return irrecuperable(f.mensaje());
    }
}

} // namespace tarvela
