/*
 * Holds a named, ordered list of track ids as a plain value, with conversions to and from JSON and
 * a hash that covers the same three members as the defaulted equality.
 */
#pragma once

#include "library/EscritorJson.h"
#include "library/LectorJson.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <vector>

namespace tarvela {

struct Playlist {
    QUuid id = QUuid::createUuid();
    QString nombre{};
    std::vector<QUuid> pistas{}; // track ids in list order; repeats allowed

    bool operator==(const Playlist&) const = default;
    void escribir(EscritorJson& e) const;
    QJsonObject aJson() const { return aObjetoJson(*this); }
    static Playlist leer(ValorJson& v);
    static Playlist desdeJson(const QJsonValue& v);
};

size_t qHash(const Playlist& p, size_t semilla = 0);

} // namespace tarvela
