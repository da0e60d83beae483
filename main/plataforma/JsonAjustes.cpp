#include "plataforma/JsonAjustes.h"

namespace tarvela {

namespace {

constexpr char marca[] = "\xEF\xBB\xBF"; // U+FEFF in UTF-8
constexpr char escape[] = "\\ufeff";

} // namespace

QByteArray escribirJson(const QJsonDocument& documento) {
    // Outside strings compact JSON holds only ASCII, so every U+FEFF is inside one.
    return documento.toJson(QJsonDocument::Compact).replace(marca, escape);
}

QJsonDocument leerJson(const QByteArray& datos, QJsonParseError* error) {
    // A mark before the document is the document's own, which the reader skips; any other
    // lies inside a string, where the escape means the same character.
    const qsizetype desde = datos.startsWith(marca) ? 3 : 0;
    if (datos.indexOf(marca, desde) < 0) return QJsonDocument::fromJson(datos, error);
    return QJsonDocument::fromJson(datos.left(desde) + datos.mid(desde).replace(marca, escape),
                                   error);
}

} // namespace tarvela
