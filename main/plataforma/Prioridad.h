#pragma once

// Any thread: prioridadFondo(), esTiempoReal(). TiempoReal: hacer() on any thread that is not
// a real-time one (it may wait on a system service); pedir(), rebajar() and soltarHilo() on a
// real-time thread.
//
// How a thread gets its priority
// - Audio callbacks (the output, headphone and microphone streams, the silent output's
//   thread) run with real-time scheduling: the stream asks TiempoReal for it, once per start.
//   A real-time thread preempts every normal one, so a load beside the mix cannot delay a
//   block.
// - Background work that competes with the audio or the interface (deck-load decoding and
//   analysis, the library's analysis and file writes, clip decoding, movie writing) runs on a
//   thread of its own that calls prioridadFondo() first thing, or on a ColaSerie made with
//   Prioridad::baja, which does it for its worker. Never lower a thread of a shared pool
//   (QThreadPool::globalInstance()): an unprivileged thread cannot raise itself back, so the
//   pool's later jobs would all run low. A thread started by a background thread inherits
//   its priority, so the analysis's own worker threads need nothing when their caller runs
//   at background priority; a thread that may be started from a normal one calls
//   prioridadFondo() itself (it is idempotent).
// - The main thread and everything else keep the normal priority.
// - A real-time thread must never keep the processor for long: a callback whose device takes
//   frames as fast as they come never waits, and would starve the whole machine. The stream
//   finds such a device by its pace (RitmoFlujo) and drops its thread with rebajar(); and
//   every thread made real-time here runs under a bound of CPU time without a wait
//   (RLIMIT_RTTIME), past which it falls back to normal priority instead of the process
//   being killed.

#include <sys/types.h>

#include <array>
#include <atomic>
#include <functional>
#include <semaphore.h>
#include <string>
#include <thread>

namespace tarvela {

// How much less CPU time a background thread is given: the nice value it runs at, above
// the process's own (the main thread's). A nice value rather than a background class:
// beside the mix on two cores, SCHED_IDLE spared a normal-priority audio thread somewhat
// more but halved the loads done, and it can starve a load behind busy normal threads or
// stall it while it holds a lock others wait on; SCHED_BATCH changed nothing measurable.
inline constexpr int amabilidadFondo = 10;

// Lowers the calling thread to background priority: nice amabilidadFondo above the
// process's, at most 19. Never raises a thread that is already lower. A failure leaves the
// priority as it was.
void prioridadFondo();

// True when thread `tid` of this process (0: the calling thread) runs with a real-time
// scheduling class (SCHED_FIFO or SCHED_RR).
bool esTiempoReal(pid_t tid = 0);

// The longest stretch of CPU time a real-time thread of ours may run without waiting
// (microseconds): an audio callback waits for its device every few milliseconds.
inline constexpr long long rafagaTiempoReal = 200000;

// Bounds this process's real-time threads to rafagaTiempoReal of CPU time without a wait
// (RLIMIT_RTTIME's soft limit): a thread past it gets SIGXCPU, whose handler (installed here,
// once) drops it to normal priority and has TiempoReal say so. `techoDuroUs` > 0 also lowers
// the hard limit to it (a real-time service requires that), the soft one then staying below
// it, so that the signal always comes before the kernel kills the process. False when the
// limits could not be set.
bool acotarRafagas(long long techoDuroUs = 0);

// Drops the calling thread to normal priority (SCHED_OTHER) if it runs real-time. Safe in a
// real-time callback and in a signal handler.
void soltarHilo() noexcept;

// The real-time priority our audio threads ask for. PortAudio's ALSA host gives its callback
// thread this one; any real-time priority is above every normal thread, which is all the
// audio needs, and RealtimeKit grants it under its usual ceiling.
inline constexpr int prioridadAudio = 1;

// Gives threads real-time scheduling: by the process itself when it may (root,
// CAP_SYS_NICE, an RLIMIT_RTPRIO high enough), else through the desktop's real-time service
// (RealtimeKit over D-Bus). Where neither works the thread runs as before, and one line
// says so on standard error, once per process.
class TiempoReal {
public:
    // The ways of getting it, replaceable so that every path can be tried.
    struct Medios {
        // Sets SCHED_FIFO at the priority on thread tid; false when the process may not.
        std::function<bool(pid_t tid, int prioridad)> propio;
        // Asks the real-time service for the same; false when it is absent or refuses.
        std::function<bool(pid_t tid, int prioridad)> servicio;
        // Receives the message said once when neither works.
        std::function<void(const std::string& mensaje)> avisar;
    };
    static Medios mediosSistema();

    static constexpr const char* mensajeSinTiempoReal =
        "Tarvela DJ: el audio no tiene prioridad de tiempo real (ni el sistema ni RealtimeKit "
        "la conceden); puede cortarse cuando el equipo esté ocupado.";
    static constexpr const char* mensajeRafaga =
        "Tarvela DJ: un hilo de audio ocupó el procesador sin pausa y pasa a prioridad normal.";
    // The line said of a runaway stream, with its device's name.
    static std::string mensajeDesbocado(const std::string& dispositivo);

    explicit TiempoReal(Medios medios = mediosSistema());
    ~TiempoReal();
    TiempoReal(const TiempoReal&) = delete;
    TiempoReal& operator=(const TiempoReal&) = delete;

    // The process's own, created at first use; the streams call it from the main thread
    // before their first callback can run.
    static TiempoReal& proceso();

    // Makes thread tid of this process (0: the calling thread) real-time. Not on a real-time
    // thread: it may wait for the service. True when the thread then runs real-time.
    bool hacer(pid_t tid = 0);

    // Real-time callback, at its first call after a start: when the calling thread is not
    // real-time yet, hands it to this object's own thread, which calls hacer() for it, and
    // returns at once (no allocation, no lock). Requests beyond a few at a time are dropped.
    void pedir() noexcept;

    // Real-time callback of a stream found running away (RitmoFlujo), once: drops the
    // calling thread to normal priority at once and has this object's own thread say so
    // (mensajeDesbocado) without allocating or waiting here. A name longer than a line is
    // cut.
    void rebajar(const char* dispositivo) noexcept;

    // From the SIGXCPU handler, after it dropped a thread past its bound: has this object's
    // thread say so (mensajeRafaga), once per process. Async-signal-safe.
    void avisarRafaga() noexcept;

private:
    void atender();

    struct Aviso {
        std::atomic<int> estado{0}; // 0 free, 1 being written, 2 ready
        char dispositivo[160]{};
    };

    Medios medios_;
    std::atomic<bool> avisado_{false};
    std::atomic<bool> rafagaAvisada_{false};
    std::atomic<bool> rafaga_{false};
    std::array<std::atomic<pid_t>, 8> pendientes_{};
    std::array<Aviso, 4> avisos_{};
    sem_t senal_;
    std::atomic<bool> fin_{false};
    std::thread ayudante_;
};

} // namespace tarvela
