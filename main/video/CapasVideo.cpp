/*
 * Converts the text and picture layer lists to stored JSON and back. Writing goes from
 * codificarCapas() through the objeto() overload of the layer type, reading from the public
 * decoders through decodificar() to capaTexto() or capaImagen(), which fill a layer member by
 * member with the leer() overloads. Both directions are all or nothing: one refused member ends
 * the whole list with none. The member names are spelled out separately in the writers and the
 * readers, so a change to one needs the same change in the other.
 */
#include "video/CapasVideo.h"

#include "plataforma/JsonAjustes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvela {

namespace {

// The standard textual form, 8-4-4-4-12 hexadecimal digits, no braces (any case).
std::optional<QUuid> uuidDe(const QJsonValue& v) {
    if (!v.isString()) return std::nullopt;
    const QString t = v.toString();
    // 32 digits and 4 hyphens. The form is checked here because QUuid::fromString answers a null
    // UUID for bad text, which would otherwise pass as a valid id.
    if (t.size() != 36) return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        const bool guion = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex =
            (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (guion ? c != u'-' : !hex) return std::nullopt;
    }
    return QUuid::fromString(t);
}

QString textoUuid(const QUuid& u) {
    return u.toString(QUuid::WithoutBraces).toUpper();
}

// The leer() overloads are chosen by the type of the destination. Each returns false on a missing
// member or another JSON type, and then leaves the destination as it was.
bool leer(const QJsonObject& o, const char* clave, double& v) {
    const QJsonValue x = o.value(QLatin1StringView(clave));
    if (!x.isDouble()) return false;
    v = x.toDouble();
    return true;
}

// A number read into minimo…maximo.
bool leerEn(const QJsonObject& o, const char* clave, double& v, double minimo, double maximo) {
    if (!leer(o, clave, v)) return false;
    // Out of range is corrected, not refused: a stored caption size of 0.5 becomes 0.3, and an
    // opacity of -1 becomes 0.
    v = std::clamp(v, minimo, maximo);
    return true;
}

bool leer(const QJsonObject& o, const char* clave, QString& v) {
    const QJsonValue x = o.value(QLatin1StringView(clave));
    if (!x.isString()) return false;
    v = x.toString();
    return true;
}

bool leer(const QJsonObject& o, const char* clave, bool& v) {
    const QJsonValue x = o.value(QLatin1StringView(clave));
    if (!x.isBool()) return false;
    v = x.toBool();
    return true;
}

// A whole number that fits an int (7.0 is 7; 7.5 is not an integer).
bool leer(const QJsonObject& o, const char* clave, int& v) {
    const QJsonValue x = o.value(QLatin1StringView(clave));
    if (!x.isDouble()) return false;
    const double d = x.toDouble();
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined behaviour.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    v = static_cast<int>(d);
    return true;
}

bool leer(const QJsonObject& o, const char* clave, DestinoCapa& v) {
    // Goes through the int overload, so 1.5 is refused as not whole and 3 as outside the
    // enumeration.
    int n = 0;
    if (!leer(o, clave, n)) return false;
    const auto d = destinoCapaDesdeValor(n);
    if (!d) return false;
    v = *d;
    return true;
}

bool leer(const QJsonObject& o, const char* clave, QUuid& v) {
    const auto u = uuidDe(o.value(QLatin1StringView(clave)));
    if (!u) return false;
    v = *u;
    return true;
}

std::optional<QJsonObject> objeto(const CapaTexto& c) {
    // The reader takes nothing but JSON numbers here, so a value that cannot be written as one
    // would cost the whole list at the next load.
    for (double d : {c.tamano, c.rojo, c.verde, c.azul, c.opacidad})
        if (!std::isfinite(d)) return std::nullopt;
    QJsonObject o;
    o.insert(QStringLiteral("id"), textoUuid(c.id));
    o.insert(QStringLiteral("texto"), c.texto);
    o.insert(QStringLiteral("fuente"), c.fuente);
    o.insert(QStringLiteral("tamano"), c.tamano);
    o.insert(QStringLiteral("rojo"), c.rojo);
    o.insert(QStringLiteral("verde"), c.verde);
    o.insert(QStringLiteral("azul"), c.azul);
    o.insert(QStringLiteral("opacidad"), c.opacidad);
    o.insert(QStringLiteral("alineacion"), c.alineacion);
    o.insert(QStringLiteral("destino"), valorCrudo(c.destino));
    o.insert(QStringLiteral("visible"), c.visible);
    return o;
}

std::optional<QJsonObject> objeto(const CapaImagen& c) {
    for (double d : {c.escala, c.opacidad})
        if (!std::isfinite(d)) return std::nullopt;
    QJsonObject o;
    o.insert(QStringLiteral("id"), textoUuid(c.id));
    o.insert(QStringLiteral("ruta"), c.ruta);
    o.insert(QStringLiteral("escala"), c.escala);
    o.insert(QStringLiteral("opacidad"), c.opacidad);
    o.insert(QStringLiteral("alineacion"), c.alineacion);
    o.insert(QStringLiteral("destino"), valorCrudo(c.destino));
    o.insert(QStringLiteral("visible"), c.visible);
    return o;
}

// Stored numbers are read into the ranges of the layer editors' sliders, which is also what
// the renderer draws; a picture's scale of 0 or less means its own size and is kept. The
// anchor is kept as stored (one out of range has its own fallback anchor).
std::optional<CapaTexto> capaTexto(const QJsonObject& o) {
    CapaTexto c;
    // The chain stops at the first member that fails; the half-filled layer is then discarded, so
    // defaults never stand in for missing members. The random id made with the layer is replaced
    // by the stored one.
    if (leer(o, "id", c.id) && leer(o, "texto", c.texto) && leer(o, "fuente", c.fuente) &&
        leerEn(o, "tamano", c.tamano, tamanoTextoMinimo, tamanoTextoMaximo) &&
        leerEn(o, "rojo", c.rojo, 0, 1) && leerEn(o, "verde", c.verde, 0, 1) &&
        leerEn(o, "azul", c.azul, 0, 1) && leerEn(o, "opacidad", c.opacidad, 0, 1) &&
        leer(o, "alineacion", c.alineacion) && leer(o, "destino", c.destino) &&
        leer(o, "visible", c.visible))
        return c;
    return std::nullopt;
}

std::optional<CapaImagen> capaImagen(const QJsonObject& o) {
    // The constructor demands a path; the empty one is overwritten by the stored "ruta" before the
    // layer is returned.
    CapaImagen c{QString()};
    if (leer(o, "id", c.id) && leer(o, "ruta", c.ruta) &&
        leerEn(o, "escala", c.escala, -std::numeric_limits<double>::max(), 1) &&
        leerEn(o, "opacidad", c.opacidad, 0, 1) && leer(o, "alineacion", c.alineacion) &&
        leer(o, "destino", c.destino) && leer(o, "visible", c.visible))
        return c;
    return std::nullopt;
}

template <class Capa> std::optional<QByteArray> codificar(const std::vector<Capa>& capas) {
    QJsonArray a;
    for (const Capa& c : capas) {
        const auto o = objeto(c);
        if (!o) return std::nullopt;
        a.append(*o);
    }
    return escribirJson(QJsonDocument(a));
}

// Capa cannot be deduced from the arguments, so callers name it and pass the matching reader. An
// empty array gives an empty list, which is distinct from none.
template <class Capa, class Leer>
std::optional<std::vector<Capa>> decodificar(const QByteArray& datos, Leer leerCapa) {
    QJsonParseError error;
    const QJsonDocument d = leerJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !d.isArray()) return std::nullopt;
    std::vector<Capa> capas;
    for (const QJsonValue& v : d.array()) {
        if (!v.isObject()) return std::nullopt;
        auto c = leerCapa(v.toObject());
        if (!c) return std::nullopt;
        capas.push_back(std::move(*c));
    }
    return capas;
}

} // namespace

std::optional<DestinoCapa> destinoCapaDesdeValor(int v) {
    if (v < 0 || v >= int(todosLosDestinos.size())) return std::nullopt;
    return todosLosDestinos[std::size_t(v)];
}

QString nombre(DestinoCapa d) {
    switch (d) {
    case DestinoCapa::plato1:
        return QStringLiteral("Plato 1");
    case DestinoCapa::plato2:
        return QStringLiteral("Plato 2");
    case DestinoCapa::master:
        // Leaves the switch for the final return, which gives the function a result for every
        // value.
        break;
    }
    return QStringLiteral("Master");
}

std::optional<AlineacionCapa> alineacionDesdeValor(int v) {
    // 4 gives centro and 9 gives none. The layer readers do not call this, so an anchor outside
    // the grid survives loading.
    if (v < 0 || v >= int(todasLasAlineaciones.size())) return std::nullopt;
    return todasLasAlineaciones[std::size_t(v)];
}

std::optional<QByteArray> codificarCapas(const std::vector<CapaTexto>& capas) {
    return codificar(capas);
}

std::optional<QByteArray> codificarCapas(const std::vector<CapaImagen>& capas) {
    return codificar(capas);
}

std::optional<std::vector<CapaTexto>> decodificarCapasTexto(const QByteArray& datos) {
    return decodificar<CapaTexto>(datos, capaTexto);
}

std::optional<std::vector<CapaImagen>> decodificarCapasImagen(const QByteArray& datos) {
    return decodificar<CapaImagen>(datos, capaImagen);
}

} // namespace tarvela
