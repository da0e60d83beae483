#include "analysis/Analisis.h"

#include "analysis/AnalisisMusical.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvela {
namespace {

QString base64(const std::vector<uint8_t>& bytes) {
    const QByteArray crudos(reinterpret_cast<const char*>(bytes.data()),
                            static_cast<qsizetype>(bytes.size()));
    return QString::fromLatin1(crudos.toBase64());
}

std::optional<std::vector<uint8_t>> deBase64(const QJsonValue& v) {
    if (!v.isString()) return std::nullopt;
    const auto r = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return std::nullopt;
    return std::vector<uint8_t>(r.decoded.begin(), r.decoded.end());
}

std::optional<double> numero(const QJsonValue& v) {
    if (!v.isDouble()) return std::nullopt;
    return v.toDouble();
}

} // namespace

std::optional<std::string> Analisis::tonalidad() const {
    if (tonica < 0 || confianzaTono < 0.1) return std::nullopt;
    return AnalisisMusical::nombre(tonica, menor);
}

std::optional<std::string> Analisis::camelot() const {
    if (tonica < 0 || confianzaTono < 0.1) return std::nullopt;
    return AnalisisMusical::camelot(tonica, menor);
}

std::optional<std::string> Analisis::aJson() const {
    // A non-finite number would be written as null and make the file unreadable.
    for (const double v :
         {bpm, primerBeat, duracion, confianzaTono, lufs, inicioAudible, finAudible}) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    QJsonArray listaBeats;
    for (const double b : beats) {
        if (!std::isfinite(b)) return std::nullopt;
        listaBeats.append(b);
    }
    const QJsonObject o{
        {"bpm", bpm},
        {"primerBeat", primerBeat},
        {"picos", base64(picos)},
        {"bandas", base64(bandas)},
        {"duracion", duracion},
        {"tonica", tonica},
        {"menor", menor},
        {"confianzaTono", confianzaTono},
        {"lufs", lufs},
        {"inicioAudible", inicioAudible},
        {"finAudible", finAudible},
        {"beats", listaBeats},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<Analisis> Analisis::desdeJson(std::string_view json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();

    const auto bpm = numero(o["bpm"]);
    const auto primerBeat = numero(o["primerBeat"]);
    const auto picos = deBase64(o["picos"]);
    const auto bandas = deBase64(o["bandas"]);
    const auto duracion = numero(o["duracion"]);
    const auto tonica = numero(o["tonica"]);
    const auto confianza = numero(o["confianzaTono"]);
    const auto lufs = numero(o["lufs"]);
    const auto inicio = numero(o["inicioAudible"]);
    const auto fin = numero(o["finAudible"]);
    const QJsonValue menor = o["menor"];
    const QJsonValue beats = o["beats"];
    if (!bpm || !primerBeat || !picos || !bandas || !duracion || !tonica || !confianza || !lufs ||
        !inicio || !fin || !menor.isBool() || !beats.isArray()) {
        return std::nullopt;
    }
    // The tonic is an integer: a fraction or a value beyond int is a wrong type.
    if (*tonica != std::trunc(*tonica) || std::fabs(*tonica) > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    Analisis a;
    a.bpm = *bpm;
    a.primerBeat = *primerBeat;
    a.picos = *picos;
    a.bandas = *bandas;
    a.duracion = *duracion;
    a.tonica = static_cast<int>(*tonica);
    a.menor = menor.toBool();
    a.confianzaTono = *confianza;
    a.lufs = *lufs;
    a.inicioAudible = *inicio;
    a.finAudible = *fin;
    const QJsonArray lista = beats.toArray();
    a.beats.reserve(lista.size());
    // The track's length by the record itself: its duration or its peaks, whichever is
    // longer. The placement on the kicks moves beats by half a beat at most, and the
    // tracker finds none outside the audio, so a beat more than a second away from the
    // audio (or not finite) only comes from a damaged file.
    const double margen = 1;
    const double largo = std::max(a.duracion, static_cast<double>(a.picos.size()) / porSegundo);
    for (const QJsonValue& b : lista) {
        if (!b.isDouble()) return std::nullopt;
        const double t = b.toDouble();
        if (!(t >= -margen && t <= largo + margen)) return std::nullopt;
        a.beats.push_back(t);
    }
    return a;
}

} // namespace tarvela
