#include "library/Fecha.h"

#include <chrono>
#include <cmath>
#include <cstdint>

namespace tarvela {

Fecha Fecha::ahora() {
    const auto t = std::chrono::system_clock::now().time_since_epoch();
    return {std::chrono::duration<double>(t).count() - desdeEpoca};
}

Fecha Fecha::desde(const QDateTime& momento) {
    return {static_cast<double>(momento.toMSecsSinceEpoch()) / 1000.0 - desdeEpoca};
}

QDateTime Fecha::local() const {
    // Also keeps the conversion to an integer below within range, and NaN out.
    if (!(segundos >= segundosPasadoLejano && segundos <= segundosFuturoLejano)) return {};
    const double ms = std::floor((segundos + desdeEpoca) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(static_cast<int64_t>(ms)).toLocalTime();
}

} // namespace tarvela
