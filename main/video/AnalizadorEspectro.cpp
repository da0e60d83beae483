/*
 * Turns the newest n stereo samples of a ring into 32 band levels from 0 to 1 and four averages.
 * Each block is mixed to mono, windowed and transformed; a band then takes the strongest bin in
 * its range.
 */
#include "video/AnalizadorEspectro.h"

#include "audio/unidades.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvela {

namespace {

constexpr float anchoBin = float(frecuenciaMotor) / float(AnalizadorEspectro::n);

} // namespace

AnalizadorEspectro::AnalizadorEspectro() : fft_(FFTReal::crear(n)) {
    // The square of 1 - cos averages 1.5, so this factor gives the window a mean square of 1.
    const double escala = std::sqrt(2.0 / 3.0);
    for (int i = 0; i < n; ++i)
        ventana_[std::size_t(i)] = float(escala * (1.0 - std::cos(2.0 * std::numbers::pi * i / n)));
}

// Edges are spaced geometrically: 40 at i = 0, 800 at 16 and 16000 at 32, the end of the last
// band.
float AnalizadorEspectro::inicioBanda(int i) {
    return 40.0f * std::pow(400.0f, float(i) / 32.0f);
}

// Never bin 0, so a constant offset in the signal does not count as bass.
int AnalizadorEspectro::primerBin(int i) {
    const int primero = int(inicioBanda(i) / anchoBin);
    return primero < 2 ? 1 : primero;
}

int AnalizadorEspectro::finBin(int i) {
    const int primero = primerBin(i);
    int fin = int(inicioBanda(i + 1) / anchoBin);
    // Low bands can be narrower than a bin; each still gets one, so neighbours may share it.
    if (fin < primero + 1) fin = primero + 1;
    return std::min(fin, n / 2);
}

std::optional<NivelesAudio> AnalizadorEspectro::analizar(AnilloAudio& anillo) {
    const int64_t k = anillo.disponibles();
    if (k < n) return std::nullopt;
    // Drops the oldest samples, so a late call analyses the present and not a backlog.
    if (k > n) anillo.descartar(k - n);
    if (!fft_) {
        // Without a transform the block is still consumed, so the ring keeps draining.
        anillo.descartar(n);
        return std::nullopt;
    }
    anillo.leer(l_.data(), r_.data(), n);

    const auto entrada = fft_->entrada();
    for (std::size_t i = 0; i < std::size_t(n); ++i)
        entrada[i] = (l_[i] + r_[i]) * 0.5f * ventana_[i];
    fft_->transformar();
    fft_->potencias(potencias_);

    NivelesAudio niveles;
    for (int b = 0; b < bandas; ++b) {
        float pico = 0;
        for (int j = primerBin(b); j < finBin(b); ++j)
            pico = std::max(pico, potencias_[std::size_t(j)]);
        const float a = std::sqrt(pico) * 4.0f / 1024.0f;
        // Maps -60 dB to 0 and 0 dB to 1: an amplitude of 0.1 is -20 dB, about 0.67. The floor
        // keeps silence from reaching log10(0).
        float nivel = (20.0f * std::log10(std::max(a, 0.000001f)) + 60.0f) / 60.0f;
        nivel = std::isnan(nivel) ? 0.0f : std::clamp(nivel, 0.0f, 1.0f);
        niveles.espectro[std::size_t(b)] = nivel;
    }
    const auto suma = [&](int a, int z) {
        float s = 0;
        for (int i = a; i < z; ++i)
            s += niveles.espectro[std::size_t(i)];
        return s;
    };
    niveles.graves = suma(0, 8) * 0.125f;
    niveles.medios = suma(8, 20) / 12.0f;
    niveles.agudos = suma(20, 32) / 12.0f;
    niveles.total = suma(0, 32) * 0.03125f;
    return niveles;
}

} // namespace tarvela
