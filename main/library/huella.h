/*
 * Folds values streamed with << into one running hash, h_, which valor returns. Optionals and
 * vectors unwrap to their contents, and records go through their own qHash.
 */
#pragma once

// Field-by-field hashing of the library's records: equal records hash alike.

#include "library/Fecha.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tarvela {

class Huella {
public:
    explicit Huella(size_t semilla = 0) : h_(semilla) {}

    Huella& operator<<(double x) { return mezclar(::qHash(x == 0 ? 0.0 : x, 0)); } // 0 == -0
    Huella& operator<<(int x) { return mezclar(::qHash(x, 0)); }
    Huella& operator<<(bool x) { return mezclar(::qHash(x, 0)); }
    Huella& operator<<(size_t x) { return mezclar(x); }
    Huella& operator<<(const QString& x) { return mezclar(::qHash(x, 0)); }
    Huella& operator<<(const QUuid& x) { return mezclar(::qHash(x, 0)); }
    Huella& operator<<(Fecha x) { return *this << x.segundos; }
    template <class T> Huella& operator<<(const std::optional<T>& x) {
        // An empty optional still mixes in a constant, so that its place in the sequence counts.
        if (!x) return mezclar(0x51ed270b);
        return *this << *x;
    }
    template <class T> Huella& operator<<(const std::vector<T>& x) {
        // The size goes first, so that {a}, {b, c} and {a, b}, {c} feed different sequences.
        mezclar(x.size());
        for (const T& e : x)
            *this << e;
        return *this;
    }
    // Records hash through their own qHash.
    template <class T>
    requires requires(const T& t) { qHash(t, size_t{}); }
    Huella& operator<<(const T& x) { return mezclar(qHash(x, size_t{0})); }

    size_t valor() const { return h_; }

private:
    Huella& mezclar(size_t v) {
        // The shifts of h_ make the order of fields matter; unsigned overflow simply wraps.
        h_ ^= v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
        return *this;
    }
    size_t h_;
};

} // namespace tarvela
