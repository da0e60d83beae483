#pragma once

// Plain value records; main thread and background copies alike.

#include "library/Fecha.h"

#include "library/EscritorJson.h"
#include "library/LectorJson.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

namespace tarvela {

// One saved hot cue.
struct PuntoCue {
    double tiempo{};  // seconds from the start of the file
    QString nombre{}; // "" when unnamed
    int color = 0;    // colour index of the deck views' palette

    bool operator==(const PuntoCue&) const = default;
    void escribir(EscritorJson& e) const;
    QJsonObject aJson() const { return aObjetoJson(*this); }
    static PuntoCue leer(ValorJson& v);
    static PuntoCue desdeJson(const QJsonValue& v);
};

// One saved loop.
struct LoopGuardado {
    double inicio{};
    double fin{};
    QString nombre{};

    bool operator==(const LoopGuardado&) const = default;
    void escribir(EscritorJson& e) const;
    QJsonObject aJson() const { return aObjetoJson(*this); }
    static LoopGuardado leer(ValorJson& v);
    static LoopGuardado desdeJson(const QJsonValue& v);
};

// One track of the library. Optional fields without a value are left out of its JSON.
struct Pista {
    QUuid id = QUuid::createUuid();
    QString ruta{};
    QString titulo{};
    QString artista{};
    double duracion{};
    bool esVideo{};
    std::optional<QString> album{};
    std::optional<QString> genero{};
    std::optional<Fecha> agregada{};
    std::optional<double> bpm{};
    std::optional<double> bpmManual{};
    std::optional<int> octava{};
    std::optional<double> primerBeatManual{};
    std::optional<int> tonica{}; // 0 = C … 11 = B; -1 = no key
    std::optional<bool> menor{};
    std::optional<double> lufs{};
    std::optional<double> cue{};
    std::optional<std::vector<std::optional<PuntoCue>>> cues{};
    std::optional<std::vector<std::optional<LoopGuardado>>> loops{};
    std::optional<double> inicioAutomix{};
    std::optional<double> finAutomix{};
    std::optional<int> valoracion{};
    std::optional<QString> comentario{};
    std::optional<std::vector<std::optional<double>>> hotCues{}; // first-version hot cues

    bool operator==(const Pista&) const = default;

    QUrl url() const { return QUrl::fromLocalFile(ruta); }
    // bpmManual if set, else bpm · 2^octava, else none.
    std::optional<double> bpmFinal() const;
    // Key name ("a minor") and Camelot code ("8A"): none without a tonic of 0 or more and a
    // mode; an empty text for a tonic above 11.
    std::optional<QString> tonalidad() const;
    std::optional<QString> camelot() const;

    void escribir(EscritorJson& e) const;
    QJsonObject aJson() const { return aObjetoJson(*this); }
    static Pista leer(ValorJson& v);
    static Pista desdeJson(const QJsonValue& v);

    // Turns first-version hot cues into cue slots (four empty slots appended) and clears them.
    void migrarHotCues();
    // True when every number of the record is finite.
    bool esFinita() const;
    // A number that is not finite carries no meaning: optional values and slots holding
    // one become empty, a non-finite duration becomes 0. True when something changed.
    bool sanear();
};

size_t qHash(const PuntoCue& c, size_t semilla = 0);
size_t qHash(const LoopGuardado& l, size_t semilla = 0);
size_t qHash(const Pista& p, size_t semilla = 0);

} // namespace tarvela
