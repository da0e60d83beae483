#pragma once

// The coding conventions shared by every record of the library files: upper-case UUID
// text, dates as seconds since 2001, finite numbers only, integers without a fraction,
// and strict reading (a missing key, a null or a wrong type fails the whole document).

#include "library/Fecha.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

#include <optional>
#include <vector>

namespace tarvela::codificacion {

// Thrown (as Fallo) by every reader below; the caller treats the whole document as unreadable.
[[noreturn]] void invalido();

// Values. Readers accept exactly their JSON type.
QString texto(const QJsonValue& v);
double numero(const QJsonValue& v);
int entero(const QJsonValue& v);
bool booleano(const QJsonValue& v);
QUuid uuid(const QJsonValue& v);
Fecha fecha(const QJsonValue& v);
QJsonObject objeto(const QJsonValue& v);
QJsonArray arreglo(const QJsonValue& v);

// Writers. A non-finite number is refused (Fallo), so that the document is never written.
QJsonValue jsonNumero(double x);
QJsonValue jsonUuid(const QUuid& id);
QJsonValue jsonFecha(Fecha f);

// A key that must be present and not null.
template <class Lector> auto requerido(const QJsonObject& o, QLatin1StringView clave, Lector leer) {
    const QJsonValue v = o.value(clave);
    if (v.isUndefined() || v.isNull()) invalido();
    return leer(v);
}

// A key that may be missing or null, both meaning no value.
template <class Lector>
auto opcional(const QJsonObject& o, QLatin1StringView clave, Lector leer)
    -> std::optional<decltype(leer(QJsonValue()))> {
    const QJsonValue v = o.value(clave);
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return leer(v);
}

// Every element of an array, read alike.
template <class Lector>
auto lista(const QJsonValue& v, Lector leer) -> std::vector<decltype(leer(QJsonValue()))> {
    const QJsonArray a = arreglo(v);
    std::vector<decltype(leer(QJsonValue()))> r;
    r.reserve(static_cast<size_t>(a.size()));
    for (const QJsonValue& e : a)
        r.push_back(leer(e));
    return r;
}

// A slot array: null is an empty slot.
template <class Lector> auto ranuras(const QJsonValue& v, Lector leer) {
    return lista(v, [&](const QJsonValue& e) -> std::optional<decltype(leer(QJsonValue()))> {
        if (e.isNull()) return std::nullopt;
        return leer(e);
    });
}

template <class T, class Escritor>
QJsonArray arreglo(const std::vector<T>& elementos, Escritor escribir) {
    QJsonArray a;
    for (const T& e : elementos)
        a.append(escribir(e));
    return a;
}

template <class T, class Escritor>
QJsonArray ranuras(const std::vector<std::optional<T>>& elementos, Escritor escribir) {
    QJsonArray a;
    for (const auto& e : elementos)
        a.append(e ? QJsonValue(escribir(*e)) : QJsonValue());
    return a;
}

std::vector<QUuid> uuids(const QJsonValue& v);
QJsonArray jsonUuids(const std::vector<QUuid>& ids);

} // namespace tarvela::codificacion
