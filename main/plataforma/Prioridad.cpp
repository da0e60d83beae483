#include "plataforma/Prioridad.h"

#include "plataforma/RealtimeKit.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace tarvela {

namespace {

// The nice value of thread `quien` (on Linux it belongs to each thread), or siFalla.
int amabilidad(pid_t quien, int siFalla) {
    errno = 0;
    const int v = getpriority(PRIO_PROCESS, static_cast<id_t>(quien));
    return errno == 0 ? v : siFalla;
}

bool fifoPropio(pid_t tid, int prioridad) {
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
    fin_ = true;
    sem_post(&senal_);
    ayudante_.join();
    sem_destroy(&senal_);
}

TiempoReal& TiempoReal::proceso() {
    static TiempoReal t;
    return t;
}

bool TiempoReal::hacer(pid_t tid) {
    if (tid == 0) tid = gettid();
    if (esTiempoReal(tid)) return true;
    if (medios_.propio && medios_.propio(tid, prioridadAudio)) return true;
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

void TiempoReal::atender() {
    for (;;) {
        while (sem_wait(&senal_) != 0 && errno == EINTR) {
        }
        if (fin_) return;
        for (auto& p : pendientes_)
            if (const pid_t tid = p.exchange(0)) hacer(tid);
    }
}

} // namespace tarvela
