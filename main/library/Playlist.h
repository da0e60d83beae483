#pragma once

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
    QJsonObject aJson() const;
    static Playlist desdeJson(const QJsonValue& v);
};

size_t qHash(const Playlist& p, size_t semilla = 0);

} // namespace tarvela
