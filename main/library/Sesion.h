#pragma once

#include "library/Fecha.h"

#include "library/EscritorJson.h"
#include "library/LectorJson.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <vector>

namespace tarvela {

// One track played during a session.
struct EntradaHistorial {
    QUuid id = QUuid::createUuid();
    QUuid pista{};     // id of the track played
    QString titulo{};  // as it was when played
    QString artista{}; // as it was when played
    Fecha fecha{};
    int plato = 0; // deck index, from 0

    bool operator==(const EntradaHistorial&) const = default;
    void escribir(EscritorJson& e) const;
    QJsonObject aJson() const { return aObjetoJson(*this); }
    static EntradaHistorial leer(ValorJson& v);
    static EntradaHistorial desdeJson(const QJsonValue& v);
};

// One history session.
struct Sesion {
    QUuid id = QUuid::createUuid();
    QString nombre{};
    Fecha inicio{};
    std::vector<EntradaHistorial> entradas{}; // oldest first

    bool operator==(const Sesion&) const = default;
    void escribir(EscritorJson& e) const;
    QJsonObject aJson() const { return aObjetoJson(*this); }
    static Sesion leer(ValorJson& v);
    // The name of a session opened at that moment: "Sesión 17 dic 2026, 21:05", in Spanish
    // whatever the system's language, in the current time zone.
    static QString nombrePara(const Fecha& inicio);
    static Sesion desdeJson(const QJsonValue& v);
};

size_t qHash(const EntradaHistorial& e, size_t semilla = 0);
size_t qHash(const Sesion& s, size_t semilla = 0);

} // namespace tarvela
