/*
 * Turns a JSON text of a tempo and beat times into a Verdad, and converts between seconds and
 * fractional beat indices by linear interpolation between neighbouring beats. leer hands the
 * file's bytes to desdeJson, whose checks establish what vb and vt need: at least two beats and no
 * segment of zero length.
 */
#include "selftest/Verdad.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace tarvela {

std::filesystem::path Verdad::archivoDe(const std::filesystem::path& pista) {
    std::filesystem::path r = pista;
    r.replace_extension(".json");
    return r;
}

std::optional<Verdad> Verdad::desdeJson(const QByteArray& texto) {
    const QJsonDocument doc = QJsonDocument::fromJson(texto);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue bpm = o.value(QStringLiteral("bpm"));
    const QJsonValue beats = o.value(QStringLiteral("beats"));
    if (!bpm.isDouble() || !beats.isArray()) return std::nullopt;
    Verdad v;
    v.bpm = bpm.toDouble();
    for (const QJsonValue& b : beats.toArray()) {
        if (!b.isDouble()) return std::nullopt;
        v.beats.push_back(b.toDouble());
    }
    // Every measure interpolates within a segment between two beats.
    if (v.beats.size() < 2) return std::nullopt;
    if (std::adjacent_find(v.beats.begin(), v.beats.end()) != v.beats.end()) return std::nullopt;
    return v;
}

std::optional<Verdad> Verdad::leer(const std::filesystem::path& archivo) {
    QFile f(QFile::decodeName(QByteArray::fromStdString(archivo.string())));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return desdeJson(f.readAll());
}

// The loop stops at the last segment, so b[i + 1] exists as long as there are two beats. With
// beats 0, 0.5 and 1, t = 0.75 gives 1 + 0.25 / 0.5 = 1.5, and t = 1.5, past the end, gives 1 + 1
// / 0.5 = 3.
double Verdad::vb(double t) const {
    const auto& b = beats;
    size_t i = 0;
    while (i + 2 < b.size() && t >= b[i + 1])
        ++i;
    return double(i) + (t - b[i]) / (b[i + 1] - b[i]);
}

double Verdad::vt(double x) const {
    const auto& b = beats;
    const double maximo = double(b.size() - 2);
    double i = std::clamp(std::floor(x), 0.0, maximo);
    // The clamp bounds infinities but lets NaN through, and converting NaN to size_t is undefined.
    // The result is then still NaN.
    if (!std::isfinite(i)) i = 0;
    const auto k = size_t(i);
    return b[k] + (x - i) * (b[k + 1] - b[k]);
}

} // namespace tarvela
