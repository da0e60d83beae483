#include "library/codificacion.h"

#include "audio/Fallo.h"

#include <cmath>
#include <limits>

namespace tarvela::codificacion {

void invalido() {
    throw Fallo("El archivo de la biblioteca no tiene un formato válido.");
}

QString texto(ValorJson& v) {
    return v.texto();
}

double numero(ValorJson& v) {
    const double x = v.numero();
    if (!std::isfinite(x)) invalido();
    return x;
}

int entero(ValorJson& v) {
    const double x = numero(v);
    if (x != std::trunc(x) || x < std::numeric_limits<int>::min() ||
        x > std::numeric_limits<int>::max())
        invalido();
    return static_cast<int>(x);
}

bool booleano(ValorJson& v) {
    return v.booleano();
}

QUuid uuid(ValorJson& v) {
    std::string escapado;
    const std::string_view t = v.textoUtf8(escapado);
    // Only the canonical 8-4-4-4-12 form, in either case: no braces, no other layouts.
    if (t.size() != 36) invalido();
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        const bool guion = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (guion ? c != '-' : !hex) invalido();
    }
    return QUuid::fromString(QLatin1StringView(t.data(), static_cast<qsizetype>(t.size())));
}

Fecha fecha(ValorJson& v) {
    return {numero(v)};
}

void objeto(ValorJson& v, std::initializer_list<Campo> campos) {
    const Campo* const primero = campos.begin();
    const size_t n = campos.size();
    uint64_t faltan = 0; // required keys not yet read, one bit per field
    for (size_t i = 0; i < n; ++i)
        if (primero[i].requerido) faltan |= uint64_t{1} << i;
    // Keys usually come in the order the writer puts them: try the one after the last
    // found before looking through them all.
    size_t siguiente = 0;
    v.objeto([&](std::string_view clave, ValorJson& x) {
        size_t i = siguiente;
        for (size_t k = 0; k < n && primero[i].clave != clave; ++k)
            i = i + 1 == n ? 0 : i + 1;
        const Campo& c = primero[i];
        if (c.clave != clave) {
            x.saltar();
            return;
        }
        siguiente = i + 1 == n ? 0 : i + 1;
        if (c.requerido) {
            if (x.esNulo()) invalido();
            faltan &= ~(uint64_t{1} << i);
        }
        c.leer(x, c.destino);
    });
    if (faltan) invalido();
}

std::vector<QUuid> uuids(ValorJson& v) {
    return lista<uuid>(v);
}

} // namespace tarvela::codificacion
