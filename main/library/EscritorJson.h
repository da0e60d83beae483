#pragma once

// Compact JSON written straight into one buffer, without building a document tree first:
// the library file of a large library is written in a fraction of the time a tree takes.
// Follows the library's conventions: upper-case UUIDs, dates as seconds since 2001, and
// no number that is not finite (Fallo, and the text is then not to be used). Every text
// reads back through LectorJson as the very same UTF-16 units, lone surrogates included.

#include "library/Fecha.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

class EscritorJson {
public:
    void abrirObjeto() { abrir('{'); }
    void cerrarObjeto() { cerrar('}'); }
    void abrirArreglo() { abrir('['); }
    void cerrarArreglo() { cerrar(']'); }

    // The key of the next value of the open object.
    void clave(std::string_view k);

    void texto(const QString& s);
    void numero(double x);
    void entero(int x);
    void booleano(bool x);
    void nulo();
    void uuid(const QUuid& id);
    void fecha(Fecha f) { numero(f.segundos); }

    // Overloads by type, so that generic code (lists, slots, optional fields) can write
    // any value; records write themselves through escribir(EscritorJson&).
    void valor(const QString& s) { texto(s); }
    void valor(double x) { numero(x); }
    void valor(int x) { entero(x); }
    void valor(bool x) { booleano(x); }
    void valor(const QUuid& id) { uuid(id); }
    void valor(Fecha f) { fecha(f); }
    template <class T>
    requires requires(const T& t, EscritorJson& e) { t.escribir(e); }
    void valor(const T& registro) { registro.escribir(*this); }
    // A slot: null when empty.
    template <class T> void valor(const std::optional<T>& v) {
        if (v)
            valor(*v);
        else
            nulo();
    }
    template <class T> void valor(const std::vector<T>& lista) {
        abrirArreglo();
        for (const T& e : lista)
            valor(e);
        cerrarArreglo();
    }
    template <class Lista> void lista(const Lista& l) {
        abrirArreglo();
        for (const auto& e : l)
            valor(e);
        cerrarArreglo();
    }

    template <class T> void campo(std::string_view k, const T& v) {
        clave(k);
        valor(v);
    }
    // An optional field without a value is left out, never written as null.
    template <class T> void campoOpcional(std::string_view k, const std::optional<T>& v) {
        if (v) campo(k, *v);
    }

    void reservar(size_t bytes) { b_.reserve(bytes); }
    QByteArray bytes() const { return QByteArray(b_.data(), static_cast<qsizetype>(b_.size())); }

private:
    void antesDeValor();
    // Text without lone surrogates, as UTF-8 with the escapes JSON requires.
    void tramoUtf8(QStringView s);
    void abrir(char c);
    void cerrar(char c);

    std::string b_;
    std::vector<bool> conValores_; // per open container: a value has been written
    bool trasClave_ = false;
};

QJsonObject objetoJson(const QByteArray& bytes);

// The record as a JSON object, through the same writer as the library file.
template <class T> QJsonObject aObjetoJson(const T& registro) {
    EscritorJson e;
    registro.escribir(e);
    return objetoJson(e.bytes());
}

} // namespace tarvela
