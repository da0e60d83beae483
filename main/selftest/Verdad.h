#pragma once

// Plain values, any thread; leer() reads a file.

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace tarvela {

// The true beats of a track, for measuring how precisely the engine places loop ends and
// beat jumps on its own analysis. Kept beside the track as a JSON object with "bpm" (the true
// tempo) and "beats" (the beat times in seconds, ascending); other keys are ignored.
struct Verdad {
    double bpm = 0;
    std::vector<double> beats;

    // The truth file of a track: its path with the extension "json" (added when it has none).
    static std::filesystem::path archivoDe(const std::filesystem::path& pista);
    // None when the text is not such an object, or when the beats give no segment to measure
    // by: fewer than two, or two adjacent equal ones.
    static std::optional<Verdad> desdeJson(const QByteArray& texto);
    // None when the file cannot be read or decoded.
    static std::optional<Verdad> leer(const std::filesystem::path& archivo);

    // The fractional beat index of time t along the true beats; before the first beat and
    // after the last, extrapolated from the first or last segment.
    double vb(double t) const;
    // The time of a fractional beat index; the inverse of vb.
    double vt(double x) const;
};

} // namespace tarvela
