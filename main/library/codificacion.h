#pragma once

// Reading the library files: UUID text in either case, dates as seconds since 2001, finite
// numbers only, integers without a fraction, and strictness (a missing key, a null or a
// wrong type fails the whole document). EscritorJson writes them.

#include "library/Fecha.h"
#include "library/LectorJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUuid>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvela::codificacion {

// Thrown (as Fallo) by every reader below; the caller treats the whole document as unreadable.
[[noreturn]] void invalido();

// Values. Readers accept exactly their JSON type.
QString texto(ValorJson& v);
double numero(ValorJson& v);
int entero(ValorJson& v);
bool booleano(ValorJson& v);
QUuid uuid(ValorJson& v);
Fecha fecha(ValorJson& v);

// The result of a reader of values.
template <auto Leer> using Leido = decltype(Leer(std::declval<ValorJson&>()));

// One key of a record: where its value goes and how it is read.
struct Campo {
    std::string_view clave;
    bool requerido;
    void* destino;
    void (*leer)(ValorJson&, void*);
};

// A key that must be present and not null.
template <auto Leer, class T> Campo requerido(std::string_view clave, T& destino) {
    return {clave, true, &destino, [](ValorJson& v, void* d) { *static_cast<T*>(d) = Leer(v); }};
}

// A key that may be missing or null, both meaning no value.
template <auto Leer, class T> Campo opcional(std::string_view clave, std::optional<T>& destino) {
    return {clave, false, &destino, [](ValorJson& v, void* d) {
                auto& o = *static_cast<std::optional<T>*>(d);
                if (v.esNulo())
                    o.reset();
                else
                    o = Leer(v);
            }};
}

// Reads a JSON object into the fields of a record. Keys the record does not know are
// checked for being JSON and ignored; a key given twice takes its last value.
void objeto(ValorJson& v, std::initializer_list<Campo> campos);

// Every element of an array, read alike.
template <auto Leer> std::vector<Leido<Leer>> lista(ValorJson& v) {
    std::vector<Leido<Leer>> r;
    v.arreglo([&](ValorJson& e) { r.push_back(Leer(e)); });
    return r;
}

// lista() for long arrays: the list is made once at its size (a large library would
// otherwise hold a list and its grown copy at once), and its elements are read on several
// threads at once.
template <auto Leer> std::vector<Leido<Leer>> listaLarga(ValorJson& v) {
    std::vector<Leido<Leer>> r;
    v.arregloEnParalelo([&](size_t n) { r.assign(n, Leido<Leer>{}); },
                        [&](size_t i, ValorJson& e) { r[i] = Leer(e); });
    return r;
}

// A slot array: null is an empty slot.
template <auto Leer> std::vector<std::optional<Leido<Leer>>> ranuras(ValorJson& v) {
    std::vector<std::optional<Leido<Leer>>> r;
    v.arreglo([&](size_t n) { r.reserve(n); },
              [&](ValorJson& e) {
                  if (e.esNulo())
                      r.emplace_back();
                  else
                      r.emplace_back(Leer(e));
              });
    return r;
}

std::vector<QUuid> uuids(ValorJson& v);

// A record read from a value of Qt's JSON types, through the same reader as the files.
template <auto Leer> Leido<Leer> desdeQJson(const QJsonValue& v) {
    const QByteArray texto = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return leerTexto(texto, [](ValorJson& raiz) {
        std::optional<Leido<Leer>> r;
        raiz.arreglo([&](ValorJson& e) { r.emplace(Leer(e)); });
        return std::move(*r);
    });
}

} // namespace tarvela::codificacion
