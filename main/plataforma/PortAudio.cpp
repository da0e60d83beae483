/*
 * Lists the devices PortAudio sees and runs output and input streams on them. Sistema keeps the
 * one start of PortAudio and the count of open streams, under a mutex taken to list devices and to
 * open, start, stop or close a stream. While a stream runs, llamada, on PortAudio's thread, first
 * sees to its pace and priority through ritmo_ and tiempoReal_, then procesar moves the samples
 * between the device and relleno_ or captura_, through a converter if the rates differ. The
 * callback does not take that mutex; it reports a lost stream through atomics that perdido reads.
 */
#include "plataforma/PortAudio.h"

#include "audio/Fallo.h"
#include "plataforma/Prioridad.h"
#include "plataforma/Remuestreo.h"
#include "plataforma/RitmoFlujo.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pa_linux_alsa.h>
#include <portaudio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace tarvela {

namespace {

// ALSA and JACK print their probing of every card and server to the console while
// PortAudio starts. Their own hooks silence the later messages; the start itself runs
// with the standard error stream pointed at /dev/null.
void callaAlsa(const char*, int, const char*, int, const char*, ...) {}
void callaJack(const char*) {}

void instalarSilencio() {
    using FnAlsa = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    using FnJack = void (*)(void (*)(const char*));
    // Looked up at run time, so the program needs no link to either library: where one is not
    // loaded, dlsym gives null and its hook is skipped.
    if (auto f = reinterpret_cast<FnAlsa>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
        f(callaAlsa);
    for (const char* n : {"jack_set_error_function", "jack_set_info_function"})
        if (auto f = reinterpret_cast<FnJack>(dlsym(RTLD_DEFAULT, n))) f(callaJack);
}

// Runs f with descriptor 2 pointed at /dev/null and returns its result; Restaurar puts the
// descriptor back after f has returned or thrown. The callers hold Sistema's mutex: if two calls
// overlapped, one could save /dev/null as the stream to restore.
template <typename F> auto sinConsola(F&& f) {
    // Text buffered before this point still belongs on the console.
    fflush(stderr);
    const int copia = dup(STDERR_FILENO);
    const int nulo = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (copia >= 0 && nulo >= 0) dup2(nulo, STDERR_FILENO);
    struct Restaurar {
        int copia, nulo;
        ~Restaurar() {
            // Anything f left in the buffer goes to /dev/null before the real stream returns.
            fflush(stderr);
            if (copia >= 0) {
                dup2(copia, STDERR_FILENO);
                close(copia);
            }
            if (nulo >= 0) close(nulo);
        }
    } r{copia, nulo};
    return f();
}

// PortAudio itself: started at first use and started over to see new devices while no
// stream is open.
class Sistema {
public:
    static Sistema& uno() {
        static Sistema s;
        return s;
    }

    // The methods below do not lock: the caller holds this around them and around the PortAudio
    // calls that depend on them.
    std::mutex m;

    void asegurar() {
        if (iniciado_) return;
        instalarSilencio();
        // A failed start leaves iniciado_ false, so the next call tries again and callers must
        // check iniciado().
        iniciado_ = sinConsola([] { return Pa_Initialize(); }) == paNoError;
        // Repeated for a library that only the start loaded, or a handler that it replaced.
        instalarSilencio();
    }
    void refrescar() {
        // Pa_Terminate closes the streams still open, so with one open the device list stays as it
        // was.
        if (iniciado_ && abiertos_ == 0) {
            sinConsola([] { return Pa_Terminate(); });
            iniciado_ = false;
        }
        asegurar();
    }
    bool iniciado() const { return iniciado_; }
    void abrir() { ++abiertos_; }
    void cerrar() { --abiertos_; }

private:
    bool iniciado_ = false;
    int abiertos_ = 0;
};

std::string nombreDe(int indice) {
    const PaDeviceInfo* i = Pa_GetDeviceInfo(indice);
    return i && i->name ? i->name : std::to_string(indice);
}

class FlujoPortAudio final : public FlujoAudio {
public:
    // Opens the stream without starting it; a negative index asks for the default device. Each
    // failure throws before abrir() counts the stream, and the destructor, which discounts it,
    // does not run for an object that was never completed.
    FlujoPortAudio(int indice, bool salida, RellenoAudio relleno, CapturaAudio captura)
        : relleno_(std::move(relleno)), captura_(std::move(captura)), salida_(salida),
          tiempoReal_(TiempoReal::proceso()) {
        auto& s = Sistema::uno();
        std::lock_guard g(s.m);
        s.asegurar();
        if (!s.iniciado()) throw Fallo("No se pudo iniciar el sistema de audio");
        if (indice < 0) indice = salida ? Pa_GetDefaultOutputDevice() : Pa_GetDefaultInputDevice();
        // The default is negative too when the system has no such device.
        const PaDeviceInfo* info = indice >= 0 ? Pa_GetDeviceInfo(indice) : nullptr;
        if (!info) throw Fallo("No hay ningún dispositivo de audio disponible");
        nombre_ = nombreDe(indice);
        const int maximo = salida ? info->maxOutputChannels : info->maxInputChannels;
        if (maximo < 1)
            throw Fallo("El dispositivo «" + nombre_ + "» no tiene canales de " +
                        (salida ? "salida" : "entrada"));
        // An eight-channel card is opened with two channels, a mono one with one.
        canales_ = std::min(maximo, 2);
        PaStreamParameters p{};
        p.device = indice;
        p.channelCount = canales_;
        // Non-interleaved makes PortAudio pass an array of pointers, one per channel, which is
        // what llamada casts its buffers to.
        p.sampleFormat = paFloat32 | paNonInterleaved;
        p.suggestedLatency = salida ? info->defaultLowOutputLatency : info->defaultLowInputLatency;
        const PaStreamParameters* in = salida ? nullptr : &p;
        const PaStreamParameters* out = salida ? &p : nullptr;
        double frecuencia = frecuenciaFlujos;
        if (Pa_IsFormatSupported(in, out, frecuencia) != paFormatIsSupported)
            frecuencia = info->defaultSampleRate;
        ritmo_ = RitmoFlujo(frecuencia);
        if (frecuencia != frecuenciaFlujos) {
            if (salida)
                conversorSalida_ = std::make_unique<RemuestreoSalida>(frecuencia, relleno_);
            else
                conversorEntrada_ = std::make_unique<RemuestreoEntrada>(frecuencia);
        }
        // Allocated here so that the audio callback never has to: the source fills two channels,
        // and procesar mixes them into the device's one.
        if (canales_ == 1 && salida) {
            monoL_ = std::make_unique<float[]>(trozo);
            monoR_ = std::make_unique<float[]>(trozo);
        }
        // Output blocks may come in any size and vary from call to call; input asks for the block
        // size of RemuestreoEntrada, even with no converter in use.
        const unsigned long cuadros =
            salida ? paFramesPerBufferUnspecified : RemuestreoEntrada::bloque;
        const PaError e = sinConsola([&] {
            return Pa_OpenStream(&flujo_, in, out, frecuencia, cuadros, paNoFlag,
                                 &FlujoPortAudio::llamada, this);
        });
        if (e != paNoError)
            throw Fallo("No se pudo abrir «" + nombre_ + "»: " + Pa_GetErrorText(e));
        Pa_SetStreamFinishedCallback(flujo_, &FlujoPortAudio::terminado);
        // The ALSA host raises its callback thread to real-time scheduling just after starting
        // it, when asked and permitted (and silently leaves it otherwise), so a first block may
        // run before that; the first callback checks.
        const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi);
        alsa_ = api && api->type == paALSA;
        if (alsa_) PaAlsa_EnableRealtimeScheduling(flujo_, 1);
        s.abrir();
    }

    ~FlujoPortAudio() override {
        auto& s = Sistema::uno();
        std::lock_guard g(s.m);
        // Cleared before closing, so that terminado does not take this end for a lost device.
        debeCorrer_ = false;
        Pa_CloseStream(flujo_);
        s.cerrar();
    }

    void iniciar() override {
        std::lock_guard g(Sistema::uno().m);
        if (Pa_IsStreamActive(flujo_) == 1) return;
        // A stream that ended by itself is inactive but not yet stopped, and PortAudio will not
        // start it again until it is.
        if (Pa_IsStreamStopped(flujo_) == 0) Pa_AbortStream(flujo_);
        // The state is reset after the abort, whose end may reach terminado and set perdido_, and
        // before the start, because the callback may run before Pa_StartStream returns.
        perdido_ = false;
        debeCorrer_ = true;
        revisado_ = false;
        ritmo_.reiniciar();
        // A device known to run away keeps its callback at normal priority from the start.
        if (alsa_ && ritmo_.desbocado()) PaAlsa_EnableRealtimeScheduling(flujo_, 0);
        const PaError e = Pa_StartStream(flujo_);
        if (e != paNoError) {
            debeCorrer_ = false;
            throw Fallo("No se pudo poner en marcha «" + nombre_ + "»: " + Pa_GetErrorText(e));
        }
    }

    void detener() override {
        std::lock_guard g(Sistema::uno().m);
        debeCorrer_ = false;
        if (Pa_IsStreamStopped(flujo_) == 0) Pa_StopStream(flujo_);
    }

    bool activo() const override { return Pa_IsStreamActive(flujo_) == 1; }

    bool perdido() const override {
        // Lost means that it should be running and is not. An error code from Pa_IsStreamActive
        // also differs from 1 and counts; after detener the answer is false.
        return debeCorrer_ && (perdido_.load() || Pa_IsStreamActive(flujo_) != 1);
    }

    double latencia() const override {
        const PaStreamInfo* i = Pa_GetStreamInfo(flujo_);
        if (!i) return 0;
        return salida_ ? i->outputLatency : i->inputLatency;
    }

private:
    static constexpr int trozo = 4096;

    // Priority is settled before the wait, so a runaway device's thread is already a normal one
    // when it sleeps. It always returns paContinue: the stream ends by being stopped or closed, or
    // by a failure.
    static int llamada(const void* entrada, void* salida, unsigned long n,
                       const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* yo) {
        auto* f = static_cast<FlujoPortAudio*>(yo);
        const RitmoFlujo::Paso paso = f->ritmo_.alLlamar(long(n), ahoraMonotono());
        if (paso.recienDesbocado)
            f->tiempoReal_.rebajar(f->nombre_.c_str());
        else if (paso.revisar)
            soltarHilo(); // in case the real-time helper raised it again meanwhile
        // Once per start: a callback thread the host did not make real-time is handed to
        // the real-time helper (ALSA without permission, or another host).
        if (!f->revisado_.load(std::memory_order_relaxed)) {
            f->revisado_.store(true, std::memory_order_relaxed);
            // pedir only leaves the thread's id for a helper thread and returns, so the callback
            // does not wait for the answer; a thread that is already real-time asks for nothing.
            if (!f->ritmo_.desbocado()) f->tiempoReal_.pedir();
        }
        // A runaway device is given the pace of the clock, as a sound card would impose it.
        dormirHasta(paso.esperarHasta);
        f->procesar(static_cast<const float* const*>(entrada), static_cast<float* const*>(salida),
                    int(n));
        return paContinue;
    }

    // PortAudio calls this at every end of the stream, wanted or not; debeCorrer_ tells them
    // apart.
    static void terminado(void* yo) {
        auto* f = static_cast<FlujoPortAudio*>(yo);
        if (f->debeCorrer_) f->perdido_ = true;
    }

    void procesar(const float* const* entrada, float* const* salida, int n) {
        if (salida_) {
            if (!salida) return;
            if (canales_ == 2) {
                if (conversorSalida_)
                    conversorSalida_->rellenar(salida[0], salida[1], n);
                else
                    relleno_(salida[0], salida[1], n);
                return;
            }
            // The mono buffers hold trozo frames, so a longer block goes in pieces: 10000 frames
            // are 4096, 4096 and 1808.
            for (int h = 0; h < n; h += trozo) {
                const int k = std::min(trozo, n - h);
                if (conversorSalida_)
                    conversorSalida_->rellenar(monoL_.get(), monoR_.get(), k);
                else
                    relleno_(monoL_.get(), monoR_.get(), k);
                // The average keeps two full-scale channels from clipping: 0.8 and 0.4 give 0.6.
                for (int i = 0; i < k; ++i)
                    salida[0][h + i] = 0.5f * (monoL_[i] + monoR_[i]);
            }
            return;
        }
        if (!entrada) return;
        if (conversorEntrada_)
            conversorEntrada_->convertir(entrada, canales_, n, captura_);
        else
            captura_(entrada[0], entrada[canales_ > 1 ? 1 : 0], n);
    }

    RellenoAudio relleno_;
    CapturaAudio captura_;
    const bool salida_;
    std::string nombre_;
    int canales_ = 2;
    PaStream* flujo_ = nullptr;
    std::unique_ptr<RemuestreoSalida> conversorSalida_;
    std::unique_ptr<RemuestreoEntrada> conversorEntrada_;
    std::unique_ptr<float[]> monoL_, monoR_;
    // These flags cross between the controlling thread and PortAudio's. debeCorrer_ is what was
    // asked for, perdido_ an end nobody asked for, and revisado_ whether this start has already
    // looked at its thread's priority.
    std::atomic<bool> debeCorrer_{false};
    std::atomic<bool> perdido_{false};
    std::atomic<bool> revisado_{false};
    bool alsa_ = false;
    RitmoFlujo ritmo_{frecuenciaFlujos};
    // Obtained in the constructor, so the shared object and its helper thread exist before any
    // callback needs them.
    TiempoReal& tiempoReal_;
};

} // namespace

ProveedorPortAudio::ProveedorPortAudio() = default;
ProveedorPortAudio::~ProveedorPortAudio() = default;

std::vector<DispositivoSistema> ProveedorPortAudio::dispositivos() {
    auto& s = Sistema::uno();
    std::lock_guard g(s.m);
    s.refrescar();
    std::vector<DispositivoSistema> lista;
    if (!s.iniciado()) return lista;
    // An error comes back as a negative count, which skips the loop and gives an empty list.
    const int n = Pa_GetDeviceCount();
    for (int i = 0; i < n; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (!d) continue;
        const PaHostApiInfo* api = Pa_GetHostApiInfo(d->hostApi);
        // The device keeps PortAudio's own index, the one the streams are opened with, even if an
        // earlier device was skipped. A later restart may number the devices differently.
        lista.push_back({i, api && api->name ? api->name : "", d->name ? d->name : "",
                         d->maxOutputChannels, d->maxInputChannels});
    }
    return lista;
}

int ProveedorPortAudio::salidaPredeterminada() {
    auto& s = Sistema::uno();
    std::lock_guard g(s.m);
    // Not refrescar: asking for the default does not restart PortAudio, so the answer matches the
    // indices of the last list.
    s.asegurar();
    return s.iniciado() ? Pa_GetDefaultOutputDevice() : -1;
}

int ProveedorPortAudio::entradaPredeterminada() {
    auto& s = Sistema::uno();
    std::lock_guard g(s.m);
    s.asegurar();
    return s.iniciado() ? Pa_GetDefaultInputDevice() : -1;
}

std::unique_ptr<FlujoAudio> ProveedorPortAudio::abrirSalida(int indice, RellenoAudio relleno) {
    // The empty capture function is never called, because procesar returns from its output branch
    // before reaching it.
    return std::make_unique<FlujoPortAudio>(indice, true, std::move(relleno), CapturaAudio{});
}

std::unique_ptr<FlujoAudio> ProveedorPortAudio::abrirEntrada(int indice, CapturaAudio captura) {
    return std::make_unique<FlujoPortAudio>(indice, false, RellenoAudio{}, std::move(captura));
}

ProveedorAudio& proveedorSistema() {
    static ProveedorPortAudio p;
    return p;
}

} // namespace tarvela
