#include "app/SenalesSalida.h"

#include "audio/Fallo.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tarvela {

namespace {

constexpr std::array senalesSalida{SIGINT, SIGTERM, SIGHUP};

// The write end of the pipe, for the handler (async-signal-safe: one write, errno kept).
volatile sig_atomic_t tuboSenales = -1;

void alSenal(int senal) {
    const int guardado = errno;
    const unsigned char b = static_cast<unsigned char>(senal);
    if (tuboSenales >= 0) {
        const ssize_t n = ::write(tuboSenales, &b, 1);
        (void)n; // a full pipe already holds a request to quit
    }
    errno = guardado;
}

} // namespace

SenalesSalida::SenalesSalida(std::function<void(int)> alRecibir, QObject* padre)
    : QObject(padre), alRecibir_(std::move(alRecibir)) {
    if (::pipe2(tubo_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Fallo("No se pudieron preparar las señales de salida");
    tuboSenales = tubo_[1];
    lector_ = std::make_unique<QSocketNotifier>(tubo_[0], QSocketNotifier::Read);
    connect(lector_.get(), &QSocketNotifier::activated, this, &SenalesSalida::leer);
    struct sigaction sa {};
    sa.sa_handler = alSenal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : senalesSalida)
        sigaction(s, &sa, nullptr);
}

SenalesSalida::~SenalesSalida() {
    for (int s : senalesSalida)
        std::signal(s, SIG_DFL);
    tuboSenales = -1;
    lector_.reset();
    ::close(tubo_[0]);
    ::close(tubo_[1]);
}

void SenalesSalida::leer() {
    unsigned char b = 0;
    // Several signals may have come; each is told.
    while (::read(tubo_[0], &b, 1) == 1)
        if (alRecibir_) alRecibir_(b);
}

} // namespace tarvela
