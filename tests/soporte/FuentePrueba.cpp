/*
 * Builds PCM sources by putting the samples in the cache before FuentePCM::abrir looks for them.
 * The track file comes first, since Rutas::clave takes its path; the key then names the .pcm file,
 * which holds interleaved 16-bit stereo without a header.
 */
#include "soporte/FuentePrueba.h"

#include "audio/Rutas.h"
#include "soporte/Temporal.h"

#include <cmath>
#include <fstream>
#include <vector>

namespace tarvela::pruebas {

std::filesystem::path
archivoPrueba(const std::string& nombre, int64_t frames,
              const std::function<std::pair<int16_t, int16_t>(int64_t)>& muestra) {
    const auto origen = carpetaTemporal("fuentes-" + nombre) / (nombre + ".wav");
    // The unnamed stream closes at the end of this statement, so the text is written before the
    // key is taken.
    std::ofstream(origen) << nombre;
    std::vector<int16_t> datos(2 * frames);
    for (int64_t k = 0; k < frames; ++k) {
        const auto [l, r] = muestra(k);
        // Frame 3 fills entries 6 (left) and 7 (right).
        datos[2 * k] = l;
        datos[2 * k + 1] = r;
    }
    std::ofstream pcm(Rutas::cache() / (Rutas::clave(origen) + ".pcm"), std::ios::binary);
    pcm.write(reinterpret_cast<const char*>(datos.data()),
              static_cast<std::streamsize>(datos.size() * sizeof(int16_t)));
    pcm.close();
    return origen;
}

std::filesystem::path archivoSilencio(const std::string& nombre, int64_t frames) {
    const auto origen = carpetaTemporal("fuentes-" + nombre) / (nombre + ".wav");
    std::ofstream(origen) << nombre;
    const auto pcm = Rutas::cache() / (Rutas::clave(origen) + ".pcm");
    std::ofstream(pcm, std::ios::binary).close();
    // Growing the file fills it with zeros, which are silent samples: 44100 frames make 176400
    // bytes.
    std::filesystem::resize_file(pcm, static_cast<uintmax_t>(frames) * 2 * sizeof(int16_t));
    return origen;
}

std::shared_ptr<const FuentePCM>
fuentePrueba(const std::string& nombre, int64_t frames,
             const std::function<std::pair<int16_t, int16_t>(int64_t)>& muestra) {
    return FuentePCM::abrir(archivoPrueba(nombre, frames, muestra));
}

std::shared_ptr<const FuentePCM> fuenteSeno(const std::string& nombre, int64_t frames, double hz,
                                            double amplitud) {
    return fuentePrueba(nombre, frames, [=](int64_t k) {
        // Amplitude 1 peaks at 32767, the int16_t limit.
        const auto v = static_cast<int16_t>(std::lround(
            32767 * amplitud * std::sin(2 * M_PI * hz * static_cast<double>(k) / 44100)));
        return std::pair<int16_t, int16_t>{v, v};
    });
}

} // namespace tarvela::pruebas
