#pragma once

// Background threads only (deck loading, the library's analysis queue); never the render
// thread. analizar keeps no shared state: several calls may run at once, even for one file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvela {

class FuentePCM;
class SenalMono;

// What the analysis knows of one file's content.
struct Analisis {
    static constexpr int version = 6;      // names the cache folder, "analisis6"
    static constexpr int porSegundo = 100; // picos per second, and groups of four bandas

    double bpm = 0; // 0: no tempo
    // First beat of the regular grid within the first beat period; 0 without a grid.
    double primerBeat = 0;
    std::vector<uint8_t> picos;  // peak per 1/100 s, the loudest = 255
    std::vector<uint8_t> bandas; // four per 1/100 s: low, low-mid, high-mid, high
    double duracion = 0;         // seconds
    int tonica = -1;             // 0 = C … 11 = B; −1: no key
    bool menor = false;
    double confianzaTono = 0;  // 0 … 1
    double lufs = -100;        // integrated loudness; −100 for silence
    double inicioAudible = 0;  // seconds
    double finAudible = 0;     // seconds
    std::vector<double> beats; // seconds, ascending; empty when bpm is 0

    // Key name and Camelot code, only for a key found with confidence 0.1 or more.
    std::optional<std::string> tonalidad() const;
    std::optional<std::string> camelot() const;

    // Compact JSON with the twelve fields under their names, the byte strings in Base64.
    // No value when a number is not finite (JSON cannot hold it).
    std::optional<std::string> aJson() const;
    // Accepts any key order and ignores other keys; no value when any of the twelve is
    // missing or of the wrong type, or the text is not a JSON object. A beat that is not
    // finite, or lies more than 1 s before 0 or after the track's end (the longer of
    // duracion and the peaks' length), also makes it no value: the record is damaged.
    static std::optional<Analisis> desdeJson(std::string_view json);

    bool operator==(const Analisis&) const = default;
};

// The analysis of a decoded track whose source has the content key `clave`: from the
// cache when it holds one, else brought up to date from a record of an earlier version
// (versions 5, 4 and 3), else computed; stored in the cache unless read from it. Never fails;
// CPU-heavy when it computes (call it off the main thread).
Analisis analizar(const FuentePCM& pista, const std::string& clave);

// Whether the cache holds, for the content key, only a record of an earlier version, which
// the next analizar brings up to date; judged by the files' presence alone.
bool analisisAnterior(const std::string& clave);
// Whether the cache holds records of earlier versions at all (their folders exist).
bool hayAnalisisAnteriores();

// Mean of the two channels, scaled to ±1: (left + right) / 65536.
std::vector<float> monoDe(const FuentePCM& pista);
std::vector<float> monoDe(const int16_t* datos, int64_t frames);

// Steps of the computation, public so that they can be checked one by one.
namespace pasosAnalisis {
// The grid's tempo replaces the tracker's when the grid is valid and lies within 8 % of it.
double tempoFinal(double bpm, bool rejillaValida, double bpmRejilla);
// A beat time brought into the first beat period [0, 60/bpm).
double enPrimerPeriodo(double t, double bpm);
// One byte per block of `salto` samples, the loudest block = 255.
std::vector<uint8_t> picosDe(const SenalMono& mono, int64_t salto);
std::vector<uint8_t> picosDe(std::span<const float> mono, int64_t salto);
} // namespace pasosAnalisis

} // namespace tarvela
