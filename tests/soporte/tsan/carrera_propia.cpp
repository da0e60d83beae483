// A race of our own that the ThreadSanitizer build must report with its list of known library
// reports in force: two of our functions write one plain int, one on a Qt thread and one from
// a callback of Qt's event loop, so that every stack of the report passes through Qt's
// libraries. A known-report line that matched any frame of a stack (not only its top) would
// silence it, and with it every race of ours under Qt's event loop. The test passes when the
// report appears; the program's own status does not count.

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

int compartido = 0;

// The Qt thread's write is over once this is set; the event loop writes after it. An atomic
// the sanitizer sees, released only after the loop's write, so nothing orders the two writes.
std::atomic<bool> hiloEscribio{false};
std::atomic<bool> bucleEscribio{false};

__attribute__((noinline)) void escribirEnHiloQt() {
    compartido = 1;
}

__attribute__((noinline)) void escribirDesdeBucleQt() {
    compartido = 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<QThread> hilo(QThread::create([] {
        escribirEnHiloQt();
        hiloEscribio.store(true, std::memory_order_relaxed);
        while (!bucleEscribio.load(std::memory_order_acquire))
            QThread::msleep(1);
    }));
    hilo->start();
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, &app, [&] {
        if (!hiloEscribio.load(std::memory_order_relaxed)) return;
        reloj.stop();
        escribirDesdeBucleQt();
        bucleEscribio.store(true, std::memory_order_release);
        app.quit();
    });
    reloj.start(1);
    app.exec();
    hilo->wait();
    return compartido == 0 ? 1 : 0;
}
