#pragma once

// Reading the library files: UUID text in either case, dates as seconds since 2001, finite
// numbers only, integers without a fraction, and strictness (a missing key, a null or a
// wrong type fails the whole document). EscritorJson writes them.

#include "library/Fecha.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>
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

// lista() for long arrays: the elements are read on several threads at once (a document
// is only read, never changed, while they run). The first failure is thrown.
template <class Lector>
auto listaEnParalelo(const QJsonValue& v, Lector leer)
    -> std::vector<decltype(leer(QJsonValue()))> {
    using T = decltype(leer(QJsonValue()));
    const QJsonArray a = arreglo(v);
    const size_t n = static_cast<size_t>(a.size());
    const size_t hilos = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    if (n < 4096 || hilos == 1) return lista(v, leer);
    std::vector<std::optional<T>> leidos(n);
    std::vector<std::exception_ptr> fallos(hilos);
    {
        std::vector<std::jthread> trabajo;
        for (size_t h = 0; h < hilos; ++h)
            trabajo.emplace_back([&, h] {
                try {
                    const QJsonArray copia = a;
                    for (size_t i = h * n / hilos; i < (h + 1) * n / hilos; ++i)
                        leidos[i].emplace(leer(copia.at(static_cast<qsizetype>(i))));
                } catch (...) {
                    fallos[h] = std::current_exception();
                }
            });
    }
    for (const auto& f : fallos)
        if (f) std::rethrow_exception(f);
    std::vector<T> r;
    r.reserve(n);
    for (auto& e : leidos)
        r.push_back(std::move(*e));
    return r;
}

std::vector<QUuid> uuids(const QJsonValue& v);

} // namespace tarvela::codificacion
