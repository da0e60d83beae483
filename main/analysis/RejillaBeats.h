#pragma once

// Any thread: an immutable value once built.

#include <optional>
#include <span>
#include <vector>

namespace tarvela {

// The beat grid of a track: maps time in seconds to a fractional beat number (beat 0 is the
// first beat) and back. A steady track gets one straight line (fixed tempo); otherwise each
// beat is smoothed by a robust local quadratic fit and the grid interpolates between them.
class RejillaBeats {
public:
    struct Recta {
        double a = 0.0; // time of beat 0, seconds
        double p = 0.0; // beat period, seconds
    };
    struct AjusteRecta {
        double a = 0.0, p = 0.0;
        double rms = 0.0;    // root-mean-square residual of the inliers, seconds
        double buenos = 0.0; // share of inliers in the range, 0 … 1
    };

    // Fewer than 8 beats give an invalid grid.
    explicit RejillaBeats(std::vector<double> beats);

    const std::vector<double>& beats() const { return beats_; }
    const std::vector<double>& suaves() const { return suaves_; }
    const std::optional<Recta>& globalFijo() const { return globalFijo_; }

    bool valida() const { return beats_.size() >= 8; }
    bool tempoFijo() const { return globalFijo_.has_value(); }
    // Tempo of the robust line through all beats; 0 for an invalid grid.
    double bpmGlobal() const;

    // Fractional beat number at a time; 0 for an invalid grid.
    double beat(double t) const;
    // Time of a fractional beat number; 0 for an invalid grid.
    double tiempo(double b) const;

    // The beat list at 2^k times the density: k > 0 inserts midpoints k times, k < 0 keeps
    // every 2^|k|-th beat.
    static std::vector<double> conOctava(std::vector<double> beats, int k);
    // Robust line t = a + p·k over the beats i0 … i1 (k the absolute index): least squares,
    // refitted up to four times without the beats beyond 4.5 times the median residual.
    static AjusteRecta rectaRobusta(std::span<const double> beats, long i0, long i1);

private:
    Recta ajuste(long k) const;
    double suavizado(long i) const;

    std::vector<double> beats_;
    std::vector<double> suaves_;
    std::optional<Recta> globalFijo_;
};

} // namespace tarvela
