#pragma once

// Any thread: pure functions over constant tables.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvela {

// An enumeration stored and shown by a fixed text, its raw value. Each such enumeration
// specialises this next to its declaration with `casos` (every case, in the order of the
// pickers) and `texto(caso)` (the raw value, UTF-8).
template <class E> struct ValoresCrudos;

template <class E>
concept ConValorCrudo = requires(E e) {
    ValoresCrudos<E>::casos;
    { ValoresCrudos<E>::texto(e) } -> std::convertible_to<std::string_view>;
};

template <ConValorCrudo E> std::string_view valorCrudo(E caso) {
    return ValoresCrudos<E>::texto(caso);
}

template <ConValorCrudo E> QString textoCrudo(E caso) {
    const std::string_view t = ValoresCrudos<E>::texto(caso);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// The case whose raw value equals the text exactly; none otherwise.
template <ConValorCrudo E> std::optional<E> desdeValorCrudo(std::string_view texto) {
    for (E c : ValoresCrudos<E>::casos)
        if (ValoresCrudos<E>::texto(c) == texto) return c;
    return std::nullopt;
}

template <ConValorCrudo E> std::optional<E> desdeValorCrudo(QStringView texto) {
    const QByteArray u = texto.toUtf8();
    return desdeValorCrudo<E>(std::string_view(u.constData(), static_cast<size_t>(u.size())));
}

} // namespace tarvela
