#include "ui/controls/formatoTiempo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace tarvela {

namespace {

// x truncated to a 64-bit integer; anything not above 0 (NaN included) is 0 and anything
// the type cannot hold is its largest value.
int64_t entero(double x) {
    if (!(x > 0)) return 0;
    // 2^63 is exactly representable; every double below it converts without overflow.
    if (x >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(x);
}

QString texto(const char* patron, int64_t s, int64_t decimas = -1) {
    char buf[48];
    const int n =
        decimas < 0
            ? std::snprintf(buf, sizeof buf, patron, static_cast<long long>(s / 60),
                            static_cast<long long>(s % 60))
            : std::snprintf(buf, sizeof buf, patron, static_cast<long long>(s / 60),
                            static_cast<long long>(s % 60), static_cast<long long>(decimas));
    return QString::fromLatin1(buf, n);
}

} // namespace

QString reloj(double segundos) {
    return texto("%lld:%02lld", entero(std::floor(segundos)));
}

QString relojFino(double segundos) {
    const double x = segundos >= 0 ? segundos : 0;
    return texto("%lld:%02lld.%lld", entero(x), entero(x * 10) % 10);
}

} // namespace tarvela
