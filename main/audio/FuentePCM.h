#pragma once

// abrir, precargar and limpiarCache: background queues only, never the render thread (they
// decode and touch files). muestra and the accessors: any thread, the render thread included; a
// source is immutable, so readers need no lock. The render thread never holds the last
// reference: whoever swaps a source out of a deck frees it elsewhere.

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tarvela {

// A decoded track: the cache file of its source, interleaved stereo signed 16-bit
// little-endian frames at 44100 Hz with no header, mapped into memory. A source file is
// decoded once into the caches folder, under its content key with the extension "pcm";
// later opens only map that file.
class FuentePCM {
    struct Llave {
        explicit Llave() = default;
    };

public:
    static constexpr int64_t limiteCache = 21474836480; // 20 GiB

    // Decodes the source into the cache if needed and maps the cache file. Throws Fallo.
    static std::shared_ptr<const FuentePCM> abrir(const std::filesystem::path& fuente);
    // Deletes ".pcm" files of the caches folder, least recently opened first, until they
    // add up to at most `limite` bytes. Never fails visibly.
    static void limpiarCache(int64_t limite = limiteCache);

    // Brings every page of the track into memory and keeps it there while the source lives
    // (RetencionPaginas), so that the render never waits on the disk nor faults for it: the
    // load thread calls it before installing the source in a deck. Waits for the disk; the
    // data are unchanged.
    void precargar() const;

    FuentePCM(Llave, std::filesystem::path url, const void* base, size_t bytes);
    ~FuentePCM();
    FuentePCM(const FuentePCM&) = delete;
    FuentePCM& operator=(const FuentePCM&) = delete;

    // The stereo value at a fractional frame position, in -1...1 units (not clamped):
    // 4-point Catmull-Rom between frames, the frame itself where a neighbour is missing
    // (frame 0 and the last two frames), silence before 0 and from `frames()` on.
    void muestra(double pos, float& izquierda, float& derecha) const noexcept;

    const std::filesystem::path& url() const { return url_; } // the cache file
    int64_t frames() const { return frames_; }
    // Sample 2k is the left and 2k + 1 the right channel of frame k.
    const int16_t* datos() const { return datos_; }
    const void* base() const { return base_; }
    size_t bytes() const { return bytes_; }
    double duracion() const { return static_cast<double>(frames_) / 44100.0; }

private:
    static std::shared_ptr<const FuentePCM> mapear(const std::filesystem::path& destino);

    std::filesystem::path url_;
    const void* base_;
    size_t bytes_;
    const int16_t* datos_;
    int64_t frames_;
    mutable std::atomic<bool> retenida_{false};
};

inline void FuentePCM::muestra(double pos, float& izquierda, float& derecha) const noexcept {
    constexpr float escala = 1.0f / 32768.0f;
    izquierda = derecha = 0;
    const double piso = std::floor(pos);
    // Callers never pass such positions; silence is the harmless answer on the render thread.
    if (!(piso >= -9.2e18 && piso <= 9.2e18)) return;
    const int64_t i = static_cast<int64_t>(piso);
    if (i < 0) return;
    if (i > 0 && i + 2 < frames_) {
        const float t = static_cast<float>(pos - piso);
        const int16_t* p = datos_ + 2 * (i - 1);
        const auto interpolar = [t](float ym1, float y0, float y1, float y2) {
            const float c1 = 0.5f * (y1 - ym1);
            const float c2 = ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2;
            const float c3 = 1.5f * (y0 - y1) + 0.5f * (y2 - ym1);
            return ((c3 * t + c2) * t + c1) * t + y0;
        };
        izquierda = interpolar(p[0], p[2], p[4], p[6]) * escala;
        derecha = interpolar(p[1], p[3], p[5], p[7]) * escala;
        return;
    }
    if (i < frames_) {
        izquierda = datos_[2 * i] * escala;
        derecha = datos_[2 * i + 1] * escala;
    }
}

} // namespace tarvela
