// Built only into the ThreadSanitizer build's programs.
//
// The known library reports ignore Qt's own calls into the memory functions: Qt is built
// without the sanitizer and orders those calls with locks and atomics it cannot see, and most
// of Qt's frames carry no name in a report (Debian's Qt is stripped), so they cannot be told
// apart from one another by name. That also hides the copies our code asks Qt to make: a
// buffer our thread writes while another thread hands it to QByteArray(buffer, n) or
// QImage(buffer, …).copy() would never be reported.
//
// So each of those copies passes through here first: the program's own definition of the
// symbol comes before Qt's for every call of ours, reads the bytes Qt is about to copy where
// the sanitizer watches (in this instrumented file, on the copying thread), and then lets Qt's
// own function make the copy. Calls inside Qt never come here.

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The sanitizer's own read of a range, as its instrumentation makes it (not in its public
// header).
extern "C" void __tsan_read_range(void* direccion, unsigned long bytes);

namespace {

template <class Funcion> Funcion funcionDeQt(const char* simbolo) {
    void* f = dlsym(RTLD_NEXT, simbolo);
    if (!f) {
        std::fprintf(stderr, "Falta %s en las bibliotecas de Qt.\n", simbolo);
        std::abort();
    }
    return reinterpret_cast<Funcion>(f);
}

// The rows of `origen` that a copy of `zona` reads, each from its first byte to its last.
void leerZonaDeImagen(const QImage& origen, const QRect& zona) {
    if (origen.isNull()) return;
    const QRect leida = (zona.isNull() ? origen.rect() : zona).intersected(origen.rect());
    if (leida.isEmpty()) return;
    const qsizetype bitsFila = qsizetype(leida.width()) * origen.depth();
    const qsizetype desdeBit = qsizetype(leida.x()) * origen.depth();
    const qsizetype primero = desdeBit / 8;
    const qsizetype ultimo = (desdeBit + bitsFila - 1) / 8;
    for (int y = leida.top(); y <= leida.bottom(); ++y)
        __tsan_read_range(const_cast<uchar*>(origen.constScanLine(y)) + primero,
                          ultimo - primero + 1);
}

} // namespace

// The ABI's forms of QByteArray::QByteArray(const char*, qsizetype) and of
// QImage::copy(const QRect&) const (its result built in place at the address it is given).
extern "C" void copiaQByteArrayVigilada(QByteArray* esta, const char* datos, qsizetype n)
    __asm__("_ZN10QByteArrayC1EPKcx");
extern "C" void copiaQImageVigilada(QImage* resultado, const QImage* esta, const QRect& zona)
    __asm__("_ZNK6QImage4copyERK5QRect");

void copiaQByteArrayVigilada(QByteArray* esta, const char* datos, qsizetype n) {
    static const auto deQt =
        funcionDeQt<void (*)(QByteArray*, const char*, qsizetype)>("_ZN10QByteArrayC1EPKcx");
    if (datos) {
        const qsizetype leidos = n < 0 ? qsizetype(std::strlen(datos)) : n;
        if (leidos > 0) __tsan_read_range(const_cast<char*>(datos), leidos);
    }
    deQt(esta, datos, n);
}

void copiaQImageVigilada(QImage* resultado, const QImage* esta, const QRect& zona) {
    static const auto deQt =
        funcionDeQt<void (*)(QImage*, const QImage*, const QRect&)>("_ZNK6QImage4copyERK5QRect");
    leerZonaDeImagen(*esta, zona);
    deQt(resultado, esta, zona);
}
