#pragma once

// The stream's own thread (its callback): alLlamar(). Main thread: reiniciar(), while the
// stream is stopped.

namespace tarvela {

// Watches the pace at which a device takes (or gives) frames. A sound card asks for one
// second of frames each second. A device that takes them as fast as they come (ALSA's null
// device, a misconfigured plugin) is no sound card anyone hears: its callback never waits,
// and a real-time thread that never waits starves every other thread of a one- or two-core
// machine, the one that must stop it included. Such a stream is "runaway": from then on
// the callback runs at normal priority (its owner sees `recienDesbocado` once) and waits
// between blocks so that it keeps the pace of the clock, as a sound card would make it.
class RitmoFlujo {
public:
    // Seconds of audio over which the pace is measured: longer than any device's initial
    // fill of its buffer, so that a card that fills ahead at once is never taken for one.
    static constexpr double ventana = 2.0;
    // A stream that delivers its window in less than ventana / factor seconds runs away.
    static constexpr double factor = 8.0;
    // How far ahead of the clock a paced stream may run, as a card's buffer would let it.
    static constexpr double adelanto = 0.1;
    // A paced stream that falls further behind the clock than this starts its pace over,
    // rather than catching up in a burst.
    static constexpr double retrasoMaximo = 0.5;

    struct Paso {
        // True at the one call at which the stream is first found running away.
        bool recienDesbocado = false;
        // True at the end of each window of a runaway stream: its thread should be checked
        // (and dropped again if something raised it back to real time in between).
        bool revisar = false;
        // Monotonic second until which the callback should wait; 0: no wait.
        double esperarHasta = 0;
    };

    explicit RitmoFlujo(double frecuencia);

    // One callback of `cuadros` frames at monotonic second `ahora`.
    Paso alLlamar(long cuadros, double ahora) noexcept;

    bool desbocado() const noexcept { return desbocado_; }

    // A new start of the stream: measuring and pacing begin again; a stream found running
    // away stays so (it is the same device).
    void reiniciar() noexcept;

private:
    double frecuencia_;
    bool desbocado_ = false;
    bool primera_ = true;
    double inicioVentana_ = 0;
    double cuadrosVentana_ = 0;
    double inicioRitmo_ = 0;
    double cuadrosRitmo_ = 0;
};

// The monotonic clock in seconds, and a wait until a second of it; both safe on any thread.
double ahoraMonotono() noexcept;
void dormirHasta(double segundo) noexcept;

} // namespace tarvela
