#include "selftest/Resultados.h"

#include "selftest/Arnes.h"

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
    // Each finding is out before the next check runs, also into a pipe.
    imprimir(salida_, texto);
}

QString Resultados::resumen() const {
    return fallos_ == 0 ? QStringLiteral("Todo correcto") : QString::number(fallos_) + " fallos";
}

void Resultados::cerrar() {
    informar(resumen());
}

} // namespace tarvela
