#include "selftest/Resultados.h"

namespace tarvela {

QString Resultados::linea(bool paso, const QString& texto) {
    return (paso ? QStringLiteral("OK   ") : QStringLiteral("FALLO")) + u' ' + texto;
}

bool Resultados::ok(bool paso, const QString& texto) {
    if (!paso) ++fallos_;
    informar(linea(paso, texto));
    return paso;
}

void Resultados::informar(const QString& texto) {
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), salida_);
    std::fputc('\n', salida_);
    // Each finding is out before the next check runs, also into a pipe.
    std::fflush(salida_);
}

QString Resultados::resumen() const {
    return fallos_ == 0 ? QStringLiteral("Todo correcto") : QString::number(fallos_) + " fallos";
}

void Resultados::cerrar() {
    informar(resumen());
}

} // namespace tarvela
