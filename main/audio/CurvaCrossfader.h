#pragma once

// Any thread: pure functions and constant tables.

#include <array>
#include <optional>
#include <string_view>

namespace tarvela {

// How the crossfader fades a side out. Stored in the preferences by raw value.
enum class CurvaCrossfader { normal, lineal, potencia, corte };

// Where the headphone cue goes. Stored in the preferences by raw value.
enum class ModoPreescucha { apagado, dividido, dispositivo };

inline constexpr std::array<CurvaCrossfader, 4> todasLasCurvas{
    CurvaCrossfader::normal, CurvaCrossfader::lineal, CurvaCrossfader::potencia,
    CurvaCrossfader::corte};
inline constexpr std::array<ModoPreescucha, 3> todosLosModosPreescucha{
    ModoPreescucha::apagado, ModoPreescucha::dividido, ModoPreescucha::dispositivo};

std::string_view valorCrudo(CurvaCrossfader c);
std::string_view valorCrudo(ModoPreescucha m);
// A raw value that names no case gives no value.
std::optional<CurvaCrossfader> curvaDesdeValor(std::string_view v);
std::optional<ModoPreescucha> preescuchaDesdeValor(std::string_view v);

// Gain of a side that the crossfader has moved b away from (0 = at that side, 1 = at the
// other end), in double precision and returned as float.
float gananciaCurva(CurvaCrossfader c, double b);

} // namespace tarvela
