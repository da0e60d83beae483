#pragma once

// Enumerations stored or shown by a fixed text (their raw value): one constexpr table per
// enumeration, indexed by the case, read back by exact match.

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace tarvela {

template <class E, size_t N> QString crudo(const std::array<std::string_view, N>& tabla, E caso) {
    const std::string_view t = tabla[static_cast<size_t>(caso)];
    return QLatin1StringView(t.data(), static_cast<qsizetype>(t.size()));
}

template <class E, size_t N>
std::optional<E> desdeCrudo(const std::array<std::string_view, N>& tabla, QStringView texto) {
    for (size_t i = 0; i < N; ++i)
        if (texto == QLatin1StringView(tabla[i].data(), static_cast<qsizetype>(tabla[i].size())))
            return static_cast<E>(i);
    return std::nullopt;
}

// Every case in declaration order.
template <class E, size_t N> constexpr std::array<E, N> todosLosCasos() {
    std::array<E, N> r{};
    for (size_t i = 0; i < N; ++i)
        r[i] = static_cast<E>(i);
    return r;
}

} // namespace tarvela
