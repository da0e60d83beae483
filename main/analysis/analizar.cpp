#include "analysis/Analisis.h"

#include "analysis/AnalisisMusical.h"
#include "analysis/Golpes.h"
#include "analysis/RejillaBeats.h"
#include "analysis/SenalMono.h"
#include "analysis/aLaVez.h"
#include "analysis/beats.h"
#include "analysis/faseGolpes.h"
#include "audio/FuentePCM.h"
#include "audio/Rutas.h"
#include "audio/unidades.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tarvela {
namespace {

std::filesystem::path rutaCache(int version, const std::string& clave) {
    return Rutas::soporte() / ("analisis" + std::to_string(version)) / (clave + ".json");
}

// A missing, unreadable, truncated or malformed file is simply no record.
std::optional<Analisis> leerCache(const std::filesystem::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return std::nullopt;
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) return std::nullopt;
    return Analisis::desdeJson(texto);
}

// Written to a temporary file of a unique name beside it and moved into place, so that a
// reader sees no file or a whole one even while two analyses of one file write at once.
void guardarCache(const std::filesystem::path& ruta, const Analisis& a) {
    if (a.duracion <= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(ruta.parent_path(), ec);
    const auto json = a.aJson();
    if (!json) return;
    QSaveFile f(QString::fromStdString(ruta.string()));
    if (!f.open(QIODevice::WriteOnly)) return;
    // A flush the disk cut short would otherwise still be committed (see escribirAtomico).
    if (f.write(json->data(), static_cast<qint64>(json->size())) !=
            static_cast<qint64>(json->size()) ||
        !f.flush()) {
        f.cancelWriting();
    }
    f.commit(); // after cancelWriting, or on any failure, the temporary file is removed
}

void desplazar(std::vector<double>& beats, double d) {
    for (double& b : beats)
        b += d;
}

// Every step reads the mapped samples in pieces of its own: a long track is never copied
// whole. The peaks, the beats and the musical measures depend on nothing but the samples,
// so they are computed at once.
Analisis calcular(const FuentePCM& pista) {
    const double sr = frecuenciaMotor;
    const int64_t n = pista.frames();
    const SenalMono mono(pista);

    Analisis a;
    TempoYBeats tb;
    std::vector<double> beats;
    ResultadoMusical m;
    aLaVez({
        [&] {
            a.picos = pasosAnalisis::picosDe(mono, static_cast<int64_t>(sr / Analisis::porSegundo));
        },
        [&] {
            tb = tempoYBeats(envolventeGolpes(mono, sr));
            beats = tb.beats;
            desplazar(beats, faseRejilla(beats, mono, sr));
            beats = alinearConGolpes(beats, mono, sr);
        },
        [&] { m = AnalisisMusical::analizar(mono, sr, Analisis::porSegundo); },
    });

    const RejillaBeats rejilla(beats);
    const bool valida = rejilla.valida();
    const double bpm = pasosAnalisis::tempoFinal(tb.bpm, valida, valida ? rejilla.bpmGlobal() : 0);
    a.bpm = bpm;
    a.primerBeat = valida && bpm > 0 ? pasosAnalisis::enPrimerPeriodo(beats.front(), bpm) : 0;

    a.bandas = m.bandas;
    a.duracion = static_cast<double>(n) / sr;
    a.tonica = m.tonica;
    a.menor = m.menor;
    a.confianzaTono = m.confianza;
    a.lufs = m.volumenRMSdB;
    a.inicioAudible = m.inicioAudible;
    a.finAudible = m.finAudible;
    if (bpm > 0) a.beats = std::move(beats);
    return a;
}

// The versions whose records are brought up to date rather than computed again, the newest
// first.
constexpr int versionesAnteriores[] = {4, 3};

// A record of an earlier version lacks only the later corrections of its beats: the
// grid-phase correction (before version 4) and the grid's phase found on the onsets (before
// version 5). Its tempo, key and measures stand as they are.
void actualizar(Analisis& a, int version, const FuentePCM& pista) {
    if (a.beats.empty()) return;
    const SenalMono mono(pista);
    if (version < 4) {
        const double d = faseRejilla(a.beats, mono, frecuenciaMotor);
        if (d != 0) {
            desplazar(a.beats, d);
            if (a.bpm > 0) a.primerBeat = pasosAnalisis::enPrimerPeriodo(a.primerBeat + d, a.bpm);
        }
    }
    std::vector<double> beats = alinearConGolpes(a.beats, mono, frecuenciaMotor);
    if (beats == a.beats) return;
    a.beats = std::move(beats);
    if (a.bpm > 0) a.primerBeat = pasosAnalisis::enPrimerPeriodo(a.beats.front(), a.bpm);
}

} // namespace

Analisis analizar(const FuentePCM& pista, const std::string& clave) {
    const auto ruta = rutaCache(Analisis::version, clave);
    if (auto a = leerCache(ruta)) return *a;
    std::optional<Analisis> a;
    for (const int v : versionesAnteriores) {
        if ((a = leerCache(rutaCache(v, clave)))) {
            actualizar(*a, v, pista);
            break;
        }
    }
    if (!a) a = calcular(pista);
    guardarCache(ruta, *a);
    return *a;
}

bool hayAnalisisAnteriores() {
    std::error_code ec;
    for (const int v : versionesAnteriores)
        if (std::filesystem::is_directory(Rutas::soporte() / ("analisis" + std::to_string(v)), ec))
            return true;
    return false;
}

bool analisisAnterior(const std::string& clave) {
    std::error_code ec;
    if (std::filesystem::exists(rutaCache(Analisis::version, clave), ec)) return false;
    for (const int v : versionesAnteriores)
        if (std::filesystem::exists(rutaCache(v, clave), ec)) return true;
    return false;
}

std::vector<float> monoDe(const FuentePCM& pista) {
    return monoDe(pista.datos(), pista.frames());
}

std::vector<float> monoDe(const int16_t* datos, int64_t frames) {
    const SenalMono senal(datos, frames);
    std::vector<float> mono(senal.size());
    senal.leer(0, senal.size(), mono.data());
    return mono;
}

double faseRejilla(std::span<const double> beats, std::span<const float> x, double sr) {
    return faseRejilla(beats, SenalMono(x), sr);
}

double faseRejilla(std::span<const double> beats, const SenalMono& x, double sr) {
    const int64_t L = std::max<int64_t>(1, std::llround(64 * sr / 22050));
    const int64_t N = x.size() / L;
    if (N <= 100 || beats.size() <= 32) return 0;

    // For each beat, where within ±100 ms the level rises most steeply. The levels of the
    // blocks s − 3 … s + 2m that a beat looks at are measured for that beat alone.
    const int64_t m = static_cast<int64_t>(0.1 * sr / static_cast<double>(L));
    std::vector<float> trozo((2 * m + 4) * L), e(2 * m + 4);
    std::vector<int> h(2 * m + 1, 0);
    int c = 0;
    for (const double b : beats) {
        // A beat outside the audio has no blocks around it; skipping it here also keeps
        // the rounding below within range, whatever the caller passes.
        const double posicion = b * sr / static_cast<double>(L);
        if (!(posicion >= 0 && posicion < static_cast<double>(N))) continue;
        const int64_t v = std::llround(posicion);
        const int64_t s = v - m;
        if (s < 3 || v + m >= N) continue;
        const float* y = x.leer((s - 3) * L, (2 * m + 4) * L, trozo.data());
        for (int64_t i = 0; i < 2 * m + 4; ++i) {
            float q = 0;
            for (int64_t j = i * L; j < (i + 1) * L; ++j)
                q += y[j] * y[j];
            e[i] = 10 * std::log10(q / static_cast<float>(L) + 1e-10f);
        }
        float mayor = 0;
        int64_t donde = -1;
        for (int64_t k = s; k <= s + 2 * m; ++k) {
            const float subida = e[k - s + 3] - e[k - s];
            if (subida > mayor) {
                mayor = subida;
                donde = k;
            }
        }
        if (donde >= 0 && mayor >= 3) {
            ++h[donde - s];
            ++c;
        }
    }
    if (c < 32) return 0;

    int64_t pico = 0, mejor = -1;
    for (int64_t k = 0; k <= 2 * m; ++k) {
        int64_t S = 0;
        for (int64_t j = std::max<int64_t>(0, k - 2); j <= std::min(2 * m, k + 2); ++j)
            S += h[j];
        if (S > mejor) {
            mejor = S;
            pico = k;
        }
    }
    if (static_cast<double>(mejor) / c < 0.3) return 0;
    // The 11 ms are where an attack's steepest rise sits after its onset.
    const double d = static_cast<double>((pico - m) * L) / sr + 0.011;
    return std::fabs(d) > 0.02 ? d : 0;
}

namespace {

// The largest |x[i]|, at least 0; a sample that is not a number is passed over. With no
// number in play the largest value does not depend on the order the samples are compared
// in, so eight running maxima are kept in vector registers.
float mayorMagnitud(const float* x, int64_t n) {
    int64_t i = 0;
    float p = 0;
#if defined(__GNUC__)
    using Reales = float __attribute__((vector_size(32)));
    using Enteros = int32_t __attribute__((vector_size(32)));
    Reales m{};
    for (; i + 8 <= n; i += 8) {
        Enteros w;
        std::memcpy(&w, x + i, sizeof w);
        w &= 0x7fffffff;
        Reales v;
        std::memcpy(&v, &w, sizeof v);
        m = m < v ? v : m;
    }
    for (int j = 0; j < 8; ++j)
        p = std::max(p, m[j]);
#endif
    for (; i < n; ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

} // namespace

namespace pasosAnalisis {

double tempoFinal(double bpm, bool rejillaValida, double bpmRejilla) {
    if (rejillaValida && bpmRejilla > 0 && std::fabs(bpmRejilla / bpm - 1) < 0.08)
        return bpmRejilla;
    return bpm;
}

double enPrimerPeriodo(double t, double bpm) {
    const double P = 60 / bpm;
    return t - std::floor(t / P) * P;
}

std::vector<uint8_t> picosDe(std::span<const float> mono, int64_t salto) {
    return picosDe(SenalMono(mono), salto);
}

std::vector<uint8_t> picosDe(const SenalMono& mono, int64_t salto) {
    const int64_t n = mono.size();
    // Whole blocks are read a few hundred at a time.
    const int64_t porTrozo = std::max<int64_t>(1, 131072 / salto) * salto;
    std::vector<float> trozo(std::min(n, porTrozo));
    std::vector<float> bloques;
    bloques.reserve((n + salto - 1) / salto);
    for (int64_t t0 = 0; t0 < n; t0 += porTrozo) {
        const int64_t t1 = std::min(n, t0 + porTrozo);
        const float* x = mono.leer(t0, t1 - t0, trozo.data());
        for (int64_t inicio = 0; inicio < t1 - t0; inicio += salto)
            bloques.push_back(mayorMagnitud(x + inicio, std::min(salto, t1 - t0 - inicio)));
    }
    float M = 0.0001f; // keeps a silent track defined: all zeros
    for (const float p : bloques)
        M = std::max(M, p);
    std::vector<uint8_t> picos(bloques.size());
    for (size_t i = 0; i < bloques.size(); ++i) {
        picos[i] = static_cast<uint8_t>(std::min(255.0f * bloques[i] / M, 255.0f));
    }
    return picos;
}

} // namespace pasosAnalisis

} // namespace tarvela
