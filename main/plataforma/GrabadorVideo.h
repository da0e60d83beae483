#pragma once

// Any thread: agregarVideo() (the frame queue) and agregarAudio() (the main thread) return at
// once. Main thread: the constructor, terminar() and the destructor. Everything is written
// on the writer's own serial queue "dj.grabador.video"; the completion of terminar() runs
// there too.

#include "audio/Fallo.h"
#include "plataforma/ColaSerie.h"
#include "plataforma/ImagenBGRA.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tarvela {

class ContenedorFFmpeg;
class PistaAudioFFmpeg;
class PistaVideoFFmpeg;

// Records the video mix with its sound into a QuickTime movie: H.264 from the program
// pictures, AAC stereo at 44100 Hz from the master audio. Time zero of the movie is the
// writer's creation. The movie is written in fragments of a second, so that an interruption
// keeps all but the last one, and made an ordinary file when it is finished. Nothing waits for the
// encoder: a picture it cannot take at once (pictures already waiting) is dropped; the sound is
// never dropped, and each audio block is placed after all the frames delivered before it, so the
// sound keeps its time.
class GrabadorVideo {
public:
    // Host seconds (steady clock); tests give a clock of their own.
    using Ahora = std::function<double()>;
    // The outcome of the whole recording: nothing, or the first failure met.
    using Completado = std::function<void(std::optional<Fallo> fallo)>;

    static constexpr int cuadrosPorSegundo = 30;
    static constexpr int64_t bitRateAudio = 256000;
    // Pictures waiting for the encoder beyond which a new one is dropped.
    static constexpr int maxCuadrosEnCola = 3;
    // Bits per second of the picture: 16 Mb/s above 1300 pixels of width, else 9 Mb/s.
    static constexpr int64_t bitRateVideo(int ancho) {
        return ancho > 1300 ? 16'000'000 : 9'000'000;
    }
    // The encoder's threads. One keeps up with 1280 × 720 at the least CPU: each further
    // thread codes its own slices and costs more in all. 1920 × 1080 takes two thirds of a
    // core with one thread (64 % against 72 % for two, measured on a loaded machine), too
    // close to a whole one on a slower machine, so two there.
    static constexpr int hilosVideo(int ancho) { return ancho > 1300 ? 2 : 1; }

    // Creates the movie (a new file: an existing one is never replaced) and starts it.
    // Throws Fallo: the file cannot be created, or the encoders cannot start (also when
    // FFmpeg lacks libx264); the file is then removed.
    GrabadorVideo(const std::filesystem::path& url, int ancho, int alto, Ahora ahora = {});
    // Finishes the movie if terminar() was not called, and waits for the queue. Keep the
    // writer until its completion ran so that this does not wait; never destroy it from
    // inside the completion.
    ~GrabadorVideo();
    GrabadorVideo(const GrabadorVideo&) = delete;
    GrabadorVideo& operator=(const GrabadorVideo&) = delete;

    const std::filesystem::path& url() const { return url_; }
    // Any thread: a write has failed (a full disk); the movie records nothing more.
    bool fallido() const { return fallido_.load(std::memory_order_relaxed); }

    // A picture composed at host time `tiempo`, stamped max(tiempo − start, 0). The writer
    // holds the picture (its `dueno`) until it is encoded, and only reads it. A picture not
    // later than the previous one, or given after terminar(), is dropped.
    void agregarVideo(ImagenBGRA imagen, double tiempo);
    // n frames of the master audio; copied before it returns. After terminar(), ignored.
    void agregarAudio(const float* l, const float* r, int n);
    // Finishes the movie after everything given before and makes it an ordinary file, then
    // calls `alTerminar` on the writer's queue with the first failure of the recording, if
    // any. A movie that failed before any of its sound reached the file is removed
    // (quitarGrabacionSinAudio). Once only.
    void terminar(Completado alTerminar);

private:
    void fallar(const Fallo& f);

    const std::filesystem::path url_;
    const double inicio_;
    // Queue only.
    std::unique_ptr<ContenedorFFmpeg> contenedor_;
    std::unique_ptr<PistaVideoFFmpeg> video_;
    std::unique_ptr<PistaAudioFFmpeg> audio_;
    std::optional<Fallo> fallo_;
    int64_t ultimoPts_ = -1;
    bool cerrado_ = false;
    // Callers' side.
    std::atomic<int> cuadrosEnCola_{0};
    std::atomic<bool> terminando_{false};
    std::atomic<bool> fallido_{false};
    // Last member: destroyed first, so its jobs finish while the rest still exists.
    ColaSerie cola_;
};

} // namespace tarvela
