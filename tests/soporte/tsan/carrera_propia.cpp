// Races of our own that the ThreadSanitizer build must report with its list of known library
// reports in force, one case a run (its argument), each a report the test reads from the
// output; the program's own status does not count.
//
// "bucle": two of our functions write one plain int, one on a Qt thread and one from a
// callback of Qt's event loop, so that every stack of the report passes through Qt's
// libraries. A known-report line that matched any frame of a stack (not only its top) would
// silence it, and with it every race of ours under Qt's event loop.
//
// "captura": our thread writes a job while the main thread queues a copy of it
// (llamadaEnCola). The sanitizer is told to look away while Qt stores the queued call; the
// copy of the job is ours and must be watched.
//
// "qbytearray", "qimage": our thread writes a buffer while the main thread copies it through
// Qt, with QByteArray(buffer, n) or QImage(buffer, …).copy(). The copy is Qt's own call into
// the memory functions, which the list ignores: the copies our code asks for are watched on
// their way into Qt (copiasQtVigiladas.cpp).

#include "plataforma/EntregaQt.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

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

int carreraEnBucleQt(QCoreApplication& app) {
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

// A queued job that holds a value, as our jobs hold what they carry to the other thread.
struct Trabajo {
    int valor = 0;
    void operator()() const {}
};
Trabajo trabajo;

__attribute__((noinline)) void escribirTrabajoEnHiloPropio() {
    trabajo.valor = 7;
}

// Our thread writes, then the main thread copies what it wrote. A relaxed flag tells the
// main thread when, without ordering anything for the sanitizer.
template <class Escritura, class Copia> int carreraEnCopia(Escritura escribir, Copia copiar) {
    std::atomic<bool> escrito{false};
    std::thread hilo([&] {
        escribir();
        escrito.store(true, std::memory_order_relaxed);
    });
    while (!escrito.load(std::memory_order_relaxed))
        std::this_thread::yield();
    const int resultado = copiar();
    hilo.join();
    return resultado;
}

// A 16 × 16 picture of 32 bits a pixel, as our threads fill frames.
constexpr int ladoBufer = 16;
constexpr int bytesBufer = ladoBufer * ladoBufer * 4;
unsigned char bufer[bytesBufer];

// Byte by byte, each its own value: the compiler writes a fill of constant size (memset) in
// place, with no access the sanitizer sees, and would make a loop of one value into that fill.
__attribute__((noinline)) void escribirBuferEnHiloPropio() {
    for (int i = 0; i < bytesBufer; ++i)
        bufer[i] = static_cast<unsigned char>(i);
}

__attribute__((noinline)) int copiarConQByteArray() {
    const QByteArray copia(reinterpret_cast<const char*>(bufer), bytesBufer);
    return copia.size() == bytesBufer ? 0 : 1;
}

__attribute__((noinline)) int copiarConQImage() {
    const QImage copia = QImage(bufer, ladoBufer, ladoBufer, QImage::Format_ARGB32).copy();
    return copia.sizeInBytes() == bytesBufer ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray caso = argc > 1 ? QByteArray(argv[1]) : QByteArray("bucle");
    if (caso == "bucle") return carreraEnBucleQt(app);
    if (caso == "captura")
        return carreraEnCopia(escribirTrabajoEnHiloPropio, [&app] {
            tarvela::llamadaEnCola(&app, trabajo);
            return 0;
        });
    if (caso == "qbytearray") return carreraEnCopia(escribirBuferEnHiloPropio, copiarConQByteArray);
    if (caso == "qimage") return carreraEnCopia(escribirBuferEnHiloPropio, copiarConQImage);
    std::fprintf(stderr, "Caso desconocido: %s\n", caso.constData());
    return 2;
}
