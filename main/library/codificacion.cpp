#include "library/codificacion.h"

#include "audio/Fallo.h"

#include <cmath>
#include <limits>

namespace tarvela::codificacion {

void invalido() {
    throw Fallo("El archivo de la biblioteca no tiene un formato válido.");
}

QString texto(const QJsonValue& v) {
    if (!v.isString()) invalido();
    return v.toString();
}

double numero(const QJsonValue& v) {
    if (!v.isDouble()) invalido();
    const double x = v.toDouble();
    if (!std::isfinite(x)) invalido();
    return x;
}

int entero(const QJsonValue& v) {
    const double x = numero(v);
    if (x != std::trunc(x) || x < std::numeric_limits<int>::min() ||
        x > std::numeric_limits<int>::max())
        invalido();
    return static_cast<int>(x);
}

bool booleano(const QJsonValue& v) {
    if (!v.isBool()) invalido();
    return v.toBool();
}

QUuid uuid(const QJsonValue& v) {
    const QString t = texto(v);
    // Only the canonical 8-4-4-4-12 form, in either case: no braces, no other layouts.
    if (t.size() != 36) invalido();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        const bool guion = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (guion ? c != '-' : !hex) invalido();
    }
    return QUuid::fromString(t);
}

Fecha fecha(const QJsonValue& v) {
    return {numero(v)};
}

QJsonObject objeto(const QJsonValue& v) {
    if (!v.isObject()) invalido();
    return v.toObject();
}

QJsonArray arreglo(const QJsonValue& v) {
    if (!v.isArray()) invalido();
    return v.toArray();
}

std::vector<QUuid> uuids(const QJsonValue& v) {
    return lista(v, uuid);
}

} // namespace tarvela::codificacion
