/*
 * Writes keys as names and Camelot codes, and finds the transposition that makes one key match
 * another. Tonics are semitones above C, 0 … 11; a tonic outside that range gives no text, or a
 * shift of 0.
 */
#include "analysis/AnalisisMusical.h"

#include <array>
#include <string_view>

namespace tarvela {
namespace {

constexpr std::array<std::string_view, 12> nombresMayor = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                           "F#", "G",  "Ab", "A",  "Bb", "B"};
constexpr std::array<std::string_view, 12> nombresMenor = {"c",  "c#", "d",  "eb", "e",  "f",
                                                           "f#", "g",  "g#", "a",  "bb", "b"};

bool esTonica(int t) {
    return t >= 0 && t <= 11;
}

// The remainder in C++ keeps the sign of x, so −3 has to be brought up to 9.
int modulo12(int x) {
    return ((x % 12) + 12) % 12;
}

} // namespace

std::optional<std::string> AnalisisMusical::nombre(int tonica, bool menor) {
    if (!esTonica(tonica)) return std::nullopt;
    const auto& tabla = menor ? nombresMenor : nombresMayor;
    return std::string(tabla[tonica]) + (menor ? " minor" : " major");
}

std::optional<std::string> AnalisisMusical::camelot(int tonica, bool menor) {
    if (!esTonica(tonica)) return std::nullopt;
    // A minor key sits on the number of its relative major.
    const int mayor = menor ? (tonica < 9 ? tonica + 3 : tonica - 9) : tonica;
    // Steps around the circle of fifths from C, turned so that C major is 8: G gives 49 mod 12 =
    // 1, then 13 − 4 = 9, hence 9B. The result stays within 1 … 12.
    int numero = (7 * mayor) % 12;
    if (numero < 5) numero += 12;
    numero -= 4;
    return std::to_string(numero) + (menor ? "A" : "B");
}

int AnalisisMusical::semitonosParaCasar(std::pair<int, bool> de, std::pair<int, bool> a) {
    const auto [t1, m1] = de;
    const auto [t2, m2] = a;
    if (!esTonica(t1) || !esTonica(t2)) return 0;
    int destino = t2;
    if (m1 && !m2) destino = t2 - 3; // the target's relative minor
    if (!m1 && m2) destino = t2 + 3; // the target's relative major
    // Takes the shorter way, −5 … 6: seven semitones up become five down, and a tritone goes up.
    const int d = modulo12(destino - t1);
    return d <= 6 ? d : d - 12;
}

} // namespace tarvela
