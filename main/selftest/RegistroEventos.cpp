/*
 * Formats event lines and saves the joined text through escribirAtomico(); std::to_chars keeps the
 * numbers independent of the locale.
 */
#include "selftest/RegistroEventos.h"

#include "plataforma/escrituraAtomica.h"

#include <charconv>

namespace tarvela {

QString RegistroEventos::segundos(double s) {
    // Fixed notation can take 309 digits before the point or over 320 after it.
    char t[400];
    const auto [fin, ec] = std::to_chars(t, t + sizeof t, s, std::chars_format::fixed);
    QString r = ec == std::errc() ? QString::fromLatin1(t, fin - t) : QStringLiteral("0");
    // "30" becomes "30.0"; "inf" and "nan" stay as they are.
    if (!r.contains(u'.') && !r.contains(u'n') && !r.contains(u'i')) r += QStringLiteral(".0");
    return r;
}

QString RegistroEventos::linea(const QString& nombre, int64_t cuadros,
                               std::initializer_list<double> valores) {
    QString r = nombre + u' ' + QString::number(cuadros);
    for (double s : valores)
        r += u' ' + segundos(s);
    return r;
}

void RegistroEventos::guardar(const std::filesystem::path& archivo) const {
    escribirAtomico(archivo, texto().toUtf8());
}

} // namespace tarvela
