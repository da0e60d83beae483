#include "plataforma/Prioridad.h"

#include "plataforma/RealtimeKit.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace tarvela {

namespace {

// The nice value of thread `quien` (on Linux it belongs to each thread), or siFalla.
int amabilidad(pid_t quien, int siFalla) {
    errno = 0;
    const int v = getpriority(PRIO_PROCESS, static_cast<id_t>(quien));
    return errno == 0 ? v : siFalla;
}

// The object that says what the SIGXCPU handler did: the last one that made a thread
// real-time by the process's own means.
std::atomic<TiempoReal*> receptorRafagas{nullptr};

void alExcederRafaga(int) {
    const int e = errno;
    // The kernel signals the thread whose time ran out (the one running when it is found).
    if (esTiempoReal()) {
        soltarHilo();
        if (TiempoReal* t = receptorRafagas.load()) t->avisarRafaga();
    }
    errno = e;
}

bool fifoPropio(pid_t tid, int prioridad) {
    if (!acotarRafagas()) return false;
    sched_param p{};
    p.sched_priority = prioridad;
    // A thread an audio thread might start runs as a normal one.
    return sched_setscheduler(tid, SCHED_FIFO | SCHED_RESET_ON_FORK, &p) == 0;
}

void aErrorEstandar(const std::string& mensaje) {
    std::fprintf(stderr, "%s\n", mensaje.c_str());
}

} // namespace

void prioridadFondo() {
    const pid_t yo = gettid();
    const int meta = std::min(amabilidad(getpid(), 0) + amabilidadFondo, 19);
    if (amabilidad(yo, meta) < meta) (void)setpriority(PRIO_PROCESS, static_cast<id_t>(yo), meta);
}

bool acotarRafagas(long long techoDuroUs) {
    static std::once_flag manejador;
    std::call_once(manejador, [] {
        struct sigaction a {};
        a.sa_handler = alExcederRafaga;
        sigemptyset(&a.sa_mask);
        a.sa_flags = SA_RESTART;
        sigaction(SIGXCPU, &a, nullptr);
    });
    rlimit r{};
    if (getrlimit(RLIMIT_RTTIME, &r) != 0) return false;
    const rlimit antes = r;
    if (techoDuroUs > 0 && (r.rlim_max == RLIM_INFINITY || r.rlim_max > rlim_t(techoDuroUs)))
        r.rlim_max = rlim_t(techoDuroUs);
    // At the hard limit the kernel kills the process without a signal: the soft one, which
    // only signals, stays below it.
    rlim_t blando = rafagaTiempoReal;
    if (r.rlim_max != RLIM_INFINITY && r.rlim_max <= blando) blando = r.rlim_max / 2;
    if (r.rlim_cur == RLIM_INFINITY || r.rlim_cur > blando) r.rlim_cur = blando;
    if (r.rlim_cur == antes.rlim_cur && r.rlim_max == antes.rlim_max) return true;
    return setrlimit(RLIMIT_RTTIME, &r) == 0;
}

void soltarHilo() noexcept {
    if (!esTiempoReal()) return;
    sched_param p{};
    p.sched_priority = 0;
    (void)sched_setscheduler(0, SCHED_OTHER, &p);
}

bool esTiempoReal(pid_t tid) {
    const int p = sched_getscheduler(tid);
    if (p < 0) return false;
    const int clase = p & ~SCHED_RESET_ON_FORK;
    return clase == SCHED_FIFO || clase == SCHED_RR;
}

TiempoReal::Medios TiempoReal::mediosSistema() {
    return {fifoPropio, pedirRealtimeKit, aErrorEstandar};
}

TiempoReal::TiempoReal(Medios medios) : medios_(std::move(medios)) {
    sem_init(&senal_, 0, 0);
    ayudante_ = std::thread([this] { atender(); });
    pthread_setname_np(ayudante_.native_handle(), "dj.tiempo-real");
}

TiempoReal::~TiempoReal() {
    TiempoReal* yo = this;
    receptorRafagas.compare_exchange_strong(yo, nullptr);
    fin_ = true;
    sem_post(&senal_);
    ayudante_.join();
    sem_destroy(&senal_);
}

TiempoReal& TiempoReal::proceso() {
    static TiempoReal t;
    return t;
}

std::string TiempoReal::mensajeDesbocado(const std::string& dispositivo) {
    return "Tarvela DJ: «" + dispositivo +
           "» toma el audio mucho más rápido que el tiempo real (no suena en ninguna "
           "tarjeta): su hilo pasa a prioridad normal y al ritmo del reloj.";
}

bool TiempoReal::hacer(pid_t tid) {
    if (tid == 0) tid = gettid();
    if (esTiempoReal(tid)) return true;
    if (medios_.propio && medios_.propio(tid, prioridadAudio)) {
        receptorRafagas.store(this);
        return true;
    }
    if (medios_.servicio && medios_.servicio(tid, prioridadAudio)) return true;
    if (!avisado_.exchange(true) && medios_.avisar) medios_.avisar(mensajeSinTiempoReal);
    return false;
}

void TiempoReal::pedir() noexcept {
    if (esTiempoReal()) return;
    const pid_t yo = gettid();
    for (auto& p : pendientes_) {
        pid_t libre = 0;
        if (p.compare_exchange_strong(libre, yo)) {
            sem_post(&senal_);
            return;
        }
    }
}

void TiempoReal::rebajar(const char* dispositivo) noexcept {
    soltarHilo();
    for (auto& a : avisos_) {
        int libre = 0;
        if (!a.estado.compare_exchange_strong(libre, 1)) continue;
        size_t n = strnlen(dispositivo, sizeof a.dispositivo - 1);
        // Never cut inside a UTF-8 character.
        if (dispositivo[n] != '\0')
            while (n > 0 && (static_cast<unsigned char>(dispositivo[n]) & 0xC0) == 0x80)
                --n;
        std::memcpy(a.dispositivo, dispositivo, n);
        a.dispositivo[n] = '\0';
        a.estado.store(2);
        sem_post(&senal_);
        return;
    }
}

void TiempoReal::avisarRafaga() noexcept {
    rafaga_.store(true);
    sem_post(&senal_);
}

void TiempoReal::atender() {
    for (;;) {
        while (sem_wait(&senal_) != 0 && errno == EINTR) {
        }
        if (fin_) return;
        for (auto& p : pendientes_)
            if (const pid_t tid = p.exchange(0)) hacer(tid);
        for (auto& a : avisos_) {
            if (a.estado.load() != 2) continue;
            if (medios_.avisar) medios_.avisar(mensajeDesbocado(a.dispositivo));
            a.estado.store(0);
        }
        if (rafaga_.exchange(false)) {
            // The kernel moves the soft limit a second further each time it signals.
            acotarRafagas();
            if (!rafagaAvisada_.exchange(true) && medios_.avisar) medios_.avisar(mensajeRafaga);
        }
    }
}

} // namespace tarvela
