#pragma once

// Main thread: every operation, the drain timer and receptorExtra. The queue
// "dj.grabacion": the file's writes and its close. Never the render thread.

#include "audio/AnilloAudio.h"
#include "plataforma/ColaSerie.h"
#include "plataforma/EscritorAudio.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QTimer;

namespace tarvela {

// Records the master mix: drains the mixer's recording ring from a timer and appends each
// drained block to a WAV or M4A file on its own queue, or hands the blocks to
// receptorExtra only (the mix for a movie recording).
//
// A failed write does not stop the recording, but the first failure is kept and thrown by
// terminar(): a damaged recording is never reported as a good one. fallida() tells at once
// that one happened, so that the owner can stop. A writer that keeps what reached the disk
// playable (a WAV's header finished over it) says so in that message.
class Grabadora {
public:
    enum class Formato { aac, wav };
    static constexpr std::array<Formato, 2> formatos{Formato::aac, Formato::wav};
    // The stored value: "AAC (M4A)" or "WAV".
    static std::string_view valor(Formato f);
    static std::optional<Formato> formatoDesde(std::string_view valor);

    // Read-only pointers, valid only during the call.
    using Receptor = std::function<void(const float* l, const float* r, int64_t n)>;
    // Creates the file's writer; throws Fallo. Tests replace it.
    using Fabrica =
        std::function<std::unique_ptr<EscritorAudio>(const std::filesystem::path&, Formato)>;

    // anillo: the mixer's recording ring (441000 frames); it must outlive the recorder.
    explicit Grabadora(AnilloAudio& anillo, Fabrica fabrica = {});
    ~Grabadora();
    Grabadora(const Grabadora&) = delete;
    Grabadora& operator=(const Grabadora&) = delete;

    // Creates the file (never over an existing one: that is a failure) and starts draining;
    // audio that reached the ring earlier is dropped. Throws Fallo with the reason, which
    // the caller shows after "No se pudo grabar: ".
    void empezar(const std::filesystem::path& url, Formato formato);
    void empezarSoloReceptor();
    // Drains what is left, waits for every write and closes the file: whole and playable
    // when it returns. An M4A, written in fragments, is then made an ordinary file on the
    // queue (the next recording waits for it). Throws Fallo with the first failure of the
    // recording (shown after "No se pudo grabar: "); the file, as far as it was written,
    // stays, unless none of the sound reached it (quitarGrabacionSinAudio).
    void terminar();

    bool activa() const;
    // Keeps only the first `cuadros` frames of the running recording and drops what the mix
    // brings after them, so that its length is exact however late the timer drains; none:
    // every frame. Each recording starts without a limit.
    void limitar(std::optional<int64_t> cuadros) { limite_ = cuadros; }
    // The frames the running (or last) recording has taken.
    int64_t cuadros() const { return cuadros_; }
    // A write of the running recording has failed (a full disk); false again once it ends.
    bool fallida() const { return fallida_.load(std::memory_order_relaxed); }
    // The file of the current or last recording.
    const std::optional<std::filesystem::path>& url() const { return url_; }

    Receptor receptorExtra;

private:
    void vaciar();
    // Queue: closes the file and hands over its writer.
    std::unique_ptr<EscritorAudio> cerrarArchivo();

    AnilloAudio& anillo_;
    Fabrica fabrica_;
    std::unique_ptr<QTimer> hilo_;
    std::optional<std::filesystem::path> url_;
    // Touched only on the queue once a recording has started.
    std::unique_ptr<EscritorAudio> archivo_;
    std::optional<std::string> error_;
    std::atomic<bool> fallida_{false};
    std::optional<int64_t> limite_;
    int64_t cuadros_ = 0;
    // Last, so that it ends (running what it holds) before the fields its jobs use.
    ColaSerie cola_{"dj.grabacion"};
};

} // namespace tarvela
