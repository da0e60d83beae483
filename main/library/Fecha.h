#pragma once

#include <QDateTime>

#include <compare>

namespace tarvela {

// A moment as the library stores it: seconds (with fraction) since 2001-01-01 00:00:00 UTC.
// Kept as the very number read from or written to the library file, so that a date
// survives any number of load and save cycles unchanged.
struct Fecha {
    double segundos = 0;

    // Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
    static constexpr double desdeEpoca = 978307200.0;
    // The earliest date the library knows: 0001-01-01 00:00:00 UTC, used for a track
    // without a date where dates are compared or aged.
    static constexpr double segundosPasadoLejano = -63114076800.0;

    static Fecha ahora();
    static Fecha pasadoLejano() { return {segundosPasadoLejano}; }
    static Fecha desde(const QDateTime& momento);

    // The latest date the library shows: 9999-12-31 23:59:59.999 UTC.
    static constexpr double segundosFuturoLejano = 252423993599.999;

    // The moment in the current time zone (milliseconds rounded down). Invalid (shown as an
    // empty text) before segundosPasadoLejano or after segundosFuturoLejano, where only a
    // damaged file puts a date: no calendar shows it.
    QDateTime local() const;

    auto operator<=>(const Fecha&) const = default;
};

} // namespace tarvela
