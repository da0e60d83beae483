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
            beats = alinearConGolpes(tb.beats, mono, sr);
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
constexpr int versionesAnteriores[] = {5, 4, 3};

// A record of an earlier version lacks only the placement of its beats on the kicks, which
// reads the beats against their own grid and moves them by less than half a beat: it is
// done again on the stored beats, whatever earlier correction they carry. The tempo, key
// and measures stand as they are.
void actualizar(Analisis& a, const FuentePCM& pista) {
    if (a.beats.empty()) return;
    std::vector<double> beats = alinearConGolpes(a.beats, SenalMono(pista), frecuenciaMotor);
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
            actualizar(*a, pista);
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
