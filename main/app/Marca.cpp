/*
 * Makes the version text and the logo once, on first use, in function-local statics that later
 * calls share by reference.
 */
#include "app/Marca.h"

#include "Version.h"
#include "video/LogoMarca.h"

namespace tarvela {

QString Marca::versionDe(const char* compilada) {
    const QString v = compilada ? QString::fromUtf8(compilada).trimmed() : QString();
    // A text of blanks alone is trimmed to nothing and gives the default too.
    return v.isEmpty() ? QString::fromUtf8(versionPorDefecto) : v;
}

const QString& Marca::version() {
    static const QString v = versionDe(versionPrograma);
    return v;
}

const std::optional<QImage>& Marca::logo() {
    // A failure is kept as well: the logo is not tried again.
    static const std::optional<QImage> l = []() -> std::optional<QImage> {
        QImage imagen = LogoMarca::imagen();
        if (imagen.isNull()) return std::nullopt;
        return imagen;
    }();
    return l;
}

} // namespace tarvela
