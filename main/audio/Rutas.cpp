/*
 * Resolves the program's folders, creating them on the way, and derives short keys that identify a
 * file by path, size and modification time. The folder functions share one creation helper that
 * swallows errors, so a failure shows up when the path is used.
 */
#include "audio/Rutas.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace tarvela {

namespace {

std::filesystem::path crear(std::filesystem::path carpeta) {
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    return carpeta;
}

std::filesystem::path estandar(QStandardPaths::StandardLocation tipo) {
    return std::filesystem::path(
        QFile::encodeName(QStandardPaths::writableLocation(tipo)).toStdString());
}

std::filesystem::path carpeta(QStandardPaths::StandardLocation tipo, std::string_view nombre) {
    return crear(estandar(tipo) / nombre);
}

} // namespace

std::filesystem::path Rutas::soporte() {
    // Initialised once even when several threads make the first call together.
    static const std::filesystem::path ruta = [] {
        if (const char* v = std::getenv("TARVDJ_DATOS")) {
            std::error_code ec;
            // Made absolute so that a later change of working directory does not move the folder.
            std::filesystem::path p = std::filesystem::absolute(v, ec);
            if (ec) p = v;
            return crear(p);
        }
        return carpeta(QStandardPaths::GenericDataLocation, "Tarvela DJ");
    }();
    return ruta;
}

std::filesystem::path Rutas::cache() {
    static const std::filesystem::path ruta =
        carpeta(QStandardPaths::GenericCacheLocation, "Tarvela DJ");
    return ruta;
}

std::filesystem::path Rutas::musica() { return carpeta(QStandardPaths::MusicLocation, "Tarvela DJ"); }

std::filesystem::path Rutas::sub(std::string_view nombre) { return crear(musica() / nombre); }

std::string Rutas::textoClave(const std::string& ruta, int64_t tamano, double tiempo) {
    char numero[64];
    auto [fin, ec] = std::to_chars(numero, numero + sizeof numero, tiempo, std::chars_format::fixed);
    // A time that does not fit in 64 characters counts as 0. A whole number such as 12 prints as
    // "12" and gains ".0" below, so size 2048 gives "path|2048|12.0".
    std::string t = ec == std::errc() ? std::string(numero, fin) : std::string("0");
    if (t.find('.') == std::string::npos) t += ".0";
    return ruta + "|" + std::to_string(tamano) + "|" + t;
}

std::string Rutas::clave(const std::filesystem::path& archivo) {
    int64_t tamano = 0;
    double tiempo = 0;
    // Follows a symbolic link, so that rewriting the file behind it gives a new key; the
    // path text itself is used as given.
    struct stat st {};
    // If the file cannot be examined, size and time stay 0 and the key depends on the path alone.
    if (::stat(archivo.c_str(), &st) == 0) {
        tamano = static_cast<int64_t>(st.st_size);
        tiempo = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
    }
    const std::string texto = textoClave(archivo.string(), tamano, tiempo);
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(texto),
                                                     QCryptographicHash::Sha256);
    // Twelve bytes give 24 hex characters.
    return hash.left(12).toHex().toStdString();
}

} // namespace tarvela
