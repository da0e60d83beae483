#pragma once

#include "library/Fecha.h"
#include "library/Pista.h"

#include "library/EscritorJson.h"
#include "library/LectorJson.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <string_view>

namespace tarvela {

// One rule of a smart list: a property of the track, an operator and the value typed by
// the user. Raw values are also the labels of the smart-list editor.
struct ReglaInteligente {
    enum class Campo {
        titulo,
        artista,
        album,
        genero,
        bpm,
        tono,
        comentario,
        agregada,
        valoracion
    };
    enum class Operador { contiene, noContiene, es, noEs, empieza, termina, mayor, menor };

    static constexpr std::array<std::string_view, 9> crudosCampo{
        "Name", "Artist", "Album", "Genre", "BPM", "Key", "Comments", "Date Added", "Rating"};
    static constexpr std::array<std::string_view, 8> crudosOperador{
        "Contains",    "Does not contain", "Is",           "Is not",
        "Begins with", "Ends with",        "Greater than", "Less than"};

    static std::array<Campo, 9> todosLosCampos();
    static std::array<Operador, 8> todosLosOperadores();
    static QString crudo(Campo c);
    static QString crudo(Operador o);
    static std::optional<Campo> campoDesde(QStringView crudo);
    static std::optional<Operador> operadorDesde(QStringView crudo);

    QUuid id = QUuid::createUuid();
    Campo campo = Campo::genero;
    Operador operador = Operador::contiene;
    QString valor{};

    bool operator==(const ReglaInteligente&) const = default;

    // Whether the track satisfies the rule; the age of "Date Added" counts from ahora.
    bool cumple(const Pista& p, Fecha ahora) const;
    bool cumple(const Pista& p) const { return cumple(p, Fecha::ahora()); }

    void escribir(EscritorJson& e) const;
    QJsonObject aJson() const { return aObjetoJson(*this); }
    static ReglaInteligente leer(ValorJson& v);
    static ReglaInteligente desdeJson(const QJsonValue& v);
};

size_t qHash(const ReglaInteligente& r, size_t semilla = 0);

// Text folded so that letter case and diacritics do not count (é = e, Ñ = n).
QString plegar(const QString& texto);

// The whole text as a decimal number, a comma read as a point; anything else reads as 0.
double numeroDeRegla(const QString& texto);

} // namespace tarvela
