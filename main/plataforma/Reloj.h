#pragma once

// Any thread.

namespace tarvela {

// Seconds from 1970-01-01 to 2001-01-01 (UTC), the reference date of wall-clock times.
inline constexpr double segundosHastaReferencia = 978307200.0;

// The time of the models. Monotonic seconds measure steps and durations (the engine tick,
// animations, how long a recording runs); wall-clock seconds since 2001-01-01 UTC serve
// what keeps in step with the calendar (the automatic crossfader cut, file names). Tests
// inject a clock they move by hand.
class Reloj {
public:
    virtual ~Reloj() = default;
    // Seconds from an arbitrary origin; never goes back.
    virtual double monotono() const = 0;
    // Seconds since 2001-01-01 00:00:00 UTC.
    virtual double pared() const = 0;
};

// The system's clocks. The monotonic one is steady_clock, the clock the real-time decks
// stamp their renders with (DeckRT::relojMedios).
class RelojSistema final : public Reloj {
public:
    double monotono() const override;
    double pared() const override;
};

} // namespace tarvela
