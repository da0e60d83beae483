/*
 * Checks whether something the user dropped can be used and words the warning when it cannot.
 * revisarSoltado answers for a non-local address at once; otherwise it sends a job to fondo, which
 * takes the path's bytes, looks for a reason against them with motivoInservible and posts the
 * warning to principal. Paths travel as raw bytes, and rutaComoTexto tells whether they survive
 * the conversion to text; the output of rutaLegible is for display and must not be used to open a
 * file.
 */
#include "library/archivoSoltado.h"

#include "library/Biblioteca.h"
#include "library/rutaReal.h"
#include "plataforma/Ejecutor.h"
#include "plataforma/revisionRuta.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

namespace fs = std::filesystem;

// Length of the valid UTF-8 sequence at the start of `p` (n bytes), 0 when there is none.
size_t largoUtf8(const unsigned char* p, size_t n) {
    const unsigned c = p[0];
    if (c < 0x80) return 1;
    const size_t largo = (c & 0xE0) == 0xC0   ? 2
                         : (c & 0xF0) == 0xE0 ? 3
                         : (c & 0xF8) == 0xF0 ? 4
                                              : 0;
    if (largo == 0 || n < largo) return 0;
    // Keeps the data bits of the first byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, "é".
    char32_t v = c & (0x7F >> largo);
    for (size_t i = 1; i < largo; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        v = v << 6 | (p[i] & 0x3F);
    }
    // The smallest code point that needs each length. C0 AF decodes to 0x2F, below 0x80, and is
    // refused as an overlong form.
    constexpr char32_t minimo[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < minimo[largo] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    return largo;
}

QString motivoEstado(EstadoRuta estado) {
    const std::string_view m = motivoEstadoRuta(estado, BuscadoEnRuta::medios);
    return QString::fromUtf8(m.data(), qsizetype(m.size()));
}

bool esMedioPorNombre(const QByteArray& ruta) {
    return Biblioteca::extensiones().contains(
        QFileInfo(QFile::decodeName(ruta)).suffix().toLower());
}

} // namespace

void recorrerMedios(const QByteArray& carpeta, const std::function<bool(const QByteArray&)>& cada) {
    std::error_code ec;
    fs::recursive_directory_iterator it(fs::path(carpeta.toStdString()),
                                        fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& e = *it;
        if (e.path().filename().native().starts_with('.')) {
            // Skipping the entry alone would still let the iterator go down into a hidden folder.
            it.disable_recursion_pending();
            continue;
        }
        std::error_code ecTipo;
        // is_directory follows links, so a link to a folder is skipped here, and the iterator does
        // not enter it either.
        if (e.is_directory(ecTipo)) continue;
        const QByteArray bytes = QByteArray::fromStdString(e.path().native());
        if (esMedioPorNombre(bytes) && !cada(bytes)) return;
    }
}

QByteArray bytesDeRuta(const QUrl& url) {
    // Decoding the percent escapes directly keeps each byte: "%E9" becomes the single byte E9.
    if (url.host().isEmpty())
        return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return QFile::encodeName(url.toLocalFile());
}

std::optional<QString> rutaComoTexto(const QByteArray& ruta) {
    QString texto = QFile::decodeName(ruta);
    // A byte that is not UTF-8 decodes to U+FFFD, which encodes to other bytes, so the round trip
    // fails.
    if (QFile::encodeName(texto) != ruta) return std::nullopt;
    return texto;
}

QString rutaLegible(const QByteArray& ruta) {
    const auto* p = reinterpret_cast<const unsigned char*>(ruta.constData());
    const size_t n = static_cast<size_t>(ruta.size());
    std::string r;
    for (size_t i = 0; i < n;) {
        const size_t largo = largoUtf8(p + i, n - i);
        // Escapes one byte and tries again at the next, so a bad byte does not swallow good text
        // after it: E9 followed by "a" gives "\xE9a". The backslash is escaped so that a name
        // containing "\x41" cannot pass for an escape.
        if (largo == 0 || p[i] < 0x20 || p[i] == 0x7F || p[i] == '\\') {
            // Four characters and the terminating null.
            char e[5];
            std::snprintf(e, sizeof e, "\\x%02X", p[i]);
            r += e;
            ++i;
        } else {
            r.append(reinterpret_cast<const char*>(p + i), largo);
            i += largo;
        }
    }
    return QString::fromStdString(r);
}

std::optional<QString> motivoInservible(const QByteArray& dada, bool carpetas) {
    if (dada.isEmpty()) return motivoEstado(EstadoRuta::noExiste);
    // What the import takes: a link stands for its target, whatever its own name.
    const QByteArray ruta = rutaRealEnBytes(dada);
    const EstadoRuta estado = revisarRuta(fs::path(ruta.toStdString()));
    switch (estado) {
    case EstadoRuta::noExiste:
    case EstadoRuta::sinPermiso:
    case EstadoRuta::ilegible:
        return motivoEstado(estado);
    default:
        break;
    }
    // The library keeps paths as text: a name that is not UTF-8 would name another file.
    if (!rutaComoTexto(ruta)) return u"su nombre no es UTF-8 válido"_s;
    if (estado == EstadoRuta::carpeta) {
        if (!carpetas) return motivoEstado(estado);
        // Listing a folder needs read permission and entering it needs execute. Without this check
        // the walk, which skips folders it may not open, would find nothing and blame a lack of
        // audio or video.
        if (::access(ruta.constData(), R_OK | X_OK) != 0) return u"no hay permiso para leerla"_s;
        bool conMedios = false;
        recorrerMedios(ruta, [&](const QByteArray& archivo) {
            // A file whose path cannot be held as text does not count; the walk stops at the first
            // one that does.
            conMedios = rutaComoTexto(archivo).has_value();
            return !conMedios;
        });
        if (!conMedios) return u"no tiene audio ni video"_s;
        return std::nullopt;
    }
    // A file of another kind is as little use as a pipe.
    if (estado == EstadoRuta::especial || !esMedioPorNombre(ruta))
        return motivoEstado(EstadoRuta::especial);
    // Opens the file, so it comes after the cheaper checks. The text is present, as rutaComoTexto
    // was tested above.
    if (!Biblioteca::leer(*rutaComoTexto(ruta))) return u"está dañado o incompleto"_s;
    return std::nullopt;
}

QString avisoInservible(const QByteArray& ruta, const QString& motivo) {
    QByteArray nombre = ruta;
    // With its final slash, "/musica/set/" would leave an empty name after the last slash; without
    // it the name is "set".
    while (nombre.size() > 1 && nombre.endsWith('/'))
        nombre.chop(1);
    nombre = nombre.mid(nombre.lastIndexOf('/') + 1);
    return u"No se puede usar «"_s + rutaLegible(nombre) + u"»: "_s + motivo;
}

QString avisoVarios(const QString& primero, int mas) {
    if (mas <= 0) return primero;
    // mas counts the locations beyond the first: 1 adds " (y otro más)" and 3 adds " (y 3 más)".
    // arg works on the suffix alone, so a "%1" in a file name stays as it is.
    return primero + (mas == 1 ? u" (y otro más)"_s : u" (y %1 más)"_s.arg(mas));
}

QString avisoSinPistas() {
    return u"Lo que se soltó no es ninguna pista de la biblioteca"_s;
}

void revisarSoltado(const QUrl& url, bool carpetas, Ejecutor& fondo,
                    std::shared_ptr<Ejecutor> principal, QPointer<QObject> contexto,
                    std::function<void(std::optional<QString> aviso)> listo) {
    if (!url.isLocalFile()) {
        // listo runs here before revisarSoltado returns, so the caller must be ready for the
        // answer when it calls.
        listo(u"No se puede usar «"_s + url.toDisplayString() +
              u"»: no es un archivo de este equipo"_s);
        return;
    }
    // The job may run after this call has returned, so it owns all it uses; mutable lets it move
    // its captures on to the second job.
    fondo.enviar([url, carpetas, principal = std::move(principal), contexto = std::move(contexto),
                  listo = std::move(listo)]() mutable {
        const QByteArray ruta = bytesDeRuta(url);
        std::optional<QString> aviso;
        if (const std::optional<QString> motivo = motivoInservible(ruta, carpetas))
            aviso = avisoInservible(ruta, *motivo);
        enviarA(*principal, std::move(contexto),
                [aviso = std::move(aviso), listo = std::move(listo)](QObject&) { listo(aviso); });
    });
}

} // namespace tarvela
