#pragma once

// Any thread; one document per thread. Reading the library's JSON files in one pass, straight
// into their records, without building a document tree first: a tree of a large library
// took several times the file's size in memory and most of the loading time. EscritorJson
// writes them.
//
// Every failure (text that is not JSON, a value of another type than the one asked for)
// throws Fallo through codificacion::invalido().

#include "audio/Fallo.h"
#include "library/FuncionRef.h"

#include <QByteArrayView>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarvela {

// One value of the document being read. Valid only inside the call that hands it over;
// each value is read once, by one of the methods below.
class ValorJson {
public:
    // Null is consumed and gives true; any other value is left to be read.
    bool esNulo();
    QString texto();
    // The same text in UTF-8: a view into the document when the string holds no escape,
    // else into escapado, where it is decoded. Lone surrogates do not survive this form.
    std::string_view textoUtf8(std::string& escapado);
    // Any JSON number (a number too large for a double is not JSON this reader accepts).
    double numero();
    bool booleano();
    // Calls campo with each key (unescaped, UTF-8) and its value, in document order.
    void objeto(FuncionRef<void(std::string_view, ValorJson&)> campo);
    void arreglo(FuncionRef<void(ValorJson&)> elemento);
    // The same, telling first how many elements follow (to reserve room for them).
    void arreglo(FuncionRef<void(size_t)> cuantos, FuncionRef<void(ValorJson&)> elemento);
    // The same for long arrays, whose elements are read on several threads at once:
    // elemento(i, valor) may only touch what belongs to element i. The first failure is
    // thrown once every thread has stopped.
    void arregloEnParalelo(FuncionRef<void(size_t)> cuantos,
                           FuncionRef<void(size_t, ValorJson&)> elemento);
    // Checks that the value is well-formed JSON and passes over it.
    void saltar();

    struct Interno;
    explicit ValorJson(Interno& i) : i_(i) {}

private:
    Interno& i_;
};

// A JSON document in memory, with the padding the parser reads past its end.
class LectorJson {
public:
    // A copy of the text.
    explicit LectorJson(QByteArrayView texto);
    ~LectorJson();
    LectorJson(LectorJson&&) noexcept;
    LectorJson& operator=(LectorJson&&) noexcept;

    // The whole content of a file read straight into the reader's buffer; nothing when it
    // cannot be opened or read.
    static std::optional<LectorJson> desdeArchivo(const std::filesystem::path& archivo);

    // Reads the root value with leer; anything but white space after it fails. A document
    // is read once.
    void leer(FuncionRef<void(ValorJson&)> leer);

    // The text of the document, without its padding.
    QByteArrayView texto() const;

private:
    LectorJson();
    struct Datos;
    std::unique_ptr<Datos> d_;
};

// The value a reader gives for a whole document: lee(ValorJson&) -> T.
template <class Lector> auto leerDocumento(LectorJson& documento, Lector lee) {
    std::optional<decltype(lee(std::declval<ValorJson&>()))> r;
    documento.leer([&](ValorJson& v) { r.emplace(lee(v)); });
    return std::move(*r);
}

template <class Lector> auto leerTexto(QByteArrayView texto, Lector lee) {
    LectorJson documento(texto);
    return leerDocumento(documento, std::move(lee));
}

// The value that lee gives for a whole JSON file; nothing when the file cannot be read or
// does not decode.
template <class Lector>
auto leerArchivoJson(const std::filesystem::path& archivo, Lector lee)
    -> std::optional<decltype(lee(std::declval<ValorJson&>()))> {
    auto documento = LectorJson::desdeArchivo(archivo);
    if (!documento) return std::nullopt;
    try {
        return leerDocumento(*documento, lee);
    } catch (const Fallo&) {
        return std::nullopt;
    }
}

} // namespace tarvela
