/*
 * Translates crossfader curves and cue modes to their stored texts and back, and computes the gain
 * of a curve. Both directions share the text tables, indexed by the enum's integer value, so the
 * tables, the enums and the arrays of cases must keep the same order.
 */
#include "audio/CurvaCrossfader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvela {

namespace {

constexpr std::array<std::string_view, 4> valoresCurva{"Default", "Linear", "Constant Power",
                                                       "Cut"};
constexpr std::array<std::string_view, 3> valoresPreescucha{
    "Apagado", "Split Cue (L auriculares / R master)", "Otro dispositivo de audio"};

template <typename E, std::size_t N>
std::optional<E> buscar(const std::array<std::string_view, N>& valores,
                        const std::array<E, N>& casos, std::string_view v) {
    for (std::size_t i = 0; i < N; ++i)
        if (valores[i] == v) return casos[i];
    return std::nullopt;
}

} // namespace

std::string_view valorCrudo(CurvaCrossfader c) {
    return valoresCurva[static_cast<int>(c)];
}
std::string_view valorCrudo(ModoPreescucha m) {
    return valoresPreescucha[static_cast<int>(m)];
}

std::optional<CurvaCrossfader> curvaDesdeValor(std::string_view v) {
    return buscar(valoresCurva, todasLasCurvas, v);
}
std::optional<ModoPreescucha> preescuchaDesdeValor(std::string_view v) {
    return buscar(valoresPreescucha, todosLosModosPreescucha, v);
}

float gananciaCurva(CurvaCrossfader c, double b) {
    constexpr double pi = std::numbers::pi;
    double g = 1;
    switch (c) {
    case CurvaCrossfader::normal:
        // Full up to the middle, then a quarter cosine: b = 0.75 gives cos(pi / 4), about 0.707.
        g = b <= 0.5 ? 1.0 : std::cos((b - 0.5) * pi);
        break;
    case CurvaCrossfader::lineal:
        g = 1.0 - b;
        break;
    case CurvaCrossfader::potencia:
        // At b = 0.5 both sides have 0.707; the squares of the two gains add up to 1.
        g = std::cos(b * pi / 2);
        break;
    case CurvaCrossfader::corte:
        // Falls in a straight line over the last 0.03: b = 0.985 gives 0.5.
        g = b < 0.97 ? 1.0 : std::max(0.0, (1.0 - b) / 0.03);
        break;
    }
    return static_cast<float>(g);
}

} // namespace tarvela
