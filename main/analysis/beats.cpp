#include "analysis/beats.h"

#include "analysis/tempo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tarvela {

namespace {

std::vector<double> cadaDos(const std::vector<double>& b, std::size_t desde) {
    std::vector<double> r;
    for (std::size_t i = desde; i < b.size(); i += 2)
        r.push_back(b[i]);
    return r;
}

// Gives one point fewer than the beats; the bound i + 1 < size also keeps an empty list from
// wrapping around.
std::vector<double> puntosMedios(const std::vector<double>& b) {
    std::vector<double> m;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        m.push_back((b[i] + b[i + 1]) / 2.0);
    return m;
}

std::vector<float> fuerzas(std::span<const float> e, double fs, const std::vector<double>& b) {
    std::vector<float> f;
    f.reserve(b.size());
    for (double t : b)
        f.push_back(fuerzaEn(e, fs, t));
    return f;
}

// Takes a copy because it sorts. v must not be empty, or the index would read past its end; with
// 17 beats, trunc(13.6) = 13 picks the fourteenth smallest.
float percentil80(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::trunc(0.8 * static_cast<double>(v.size())))];
}

struct Medidas {
    float lo, hi; // alternate-beat strengths on the bass
    float sB, mB; // bass at beats and at midpoints
    float sT, mT; // whole spectrum at beats and at midpoints
};

// A beat counts as empty when g.bombo and g.caja both stay under 35 % of their 80th percentile
// over the beats, a midpoint as full when either passes half of it. These shares are only printed;
// the half/double decision does not use them.
void imprimirDepuracion(const Golpes& g, double t0, const std::vector<double>& b,
                        const std::vector<double>& medios, const Medidas& m) {
    const auto kb = fuerzas(g.bombo, g.fs, b), kc = fuerzas(g.caja, g.fs, b);
    const float qb = percentil80(kb), qc = percentil80(kc);
    std::size_t vacios = 0;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (kb[i] < 0.35f * qb && kc[i] < 0.35f * qc) ++vacios;
    const auto mb = fuerzas(g.bombo, g.fs, medios), mc = fuerzas(g.caja, g.fs, medios);
    std::size_t llenos = 0;
    for (std::size_t i = 0; i < medios.size(); ++i)
        if (mb[i] > 0.5f * qb || mc[i] > 0.5f * qc) ++llenos;
    std::printf("   bombo/caja: beats vacíos %.2f · medios llenos %.2f\n",
                static_cast<double>(vacios) / static_cast<double>(b.size()),
                static_cast<double>(llenos) / static_cast<double>(medios.size()));
    std::printf("   tempo inicial %.2f · alternos bajo %.2f · medios/beats bajo %.2f · "
                "medios/beats todo %.2f\n",
                t0, static_cast<double>(m.lo / std::max(m.hi, 1e-9f)),
                static_cast<double>(m.mB / std::max(m.sB, 1e-9f)),
                static_cast<double>(m.mT / std::max(m.sT, 1e-9f)));
    std::fflush(stdout);
}

// Corrects the tempo at most once: halving is tried before doubling, and a new tempo is tracked
// afresh but not checked again.
TempoYBeats tempoYBeatsSinDesfase(const Golpes& g) {
    const double t0 = estimarTempo(g.todo, g.fs);
    if (t0 <= 0.0) return {};
    std::vector<double> b = rastrearBeats(g.todo, g.fs, t0);
    // Up to 16 beats the first estimate stands unchecked. Beyond that each alternate half has at
    // least 8 beats and there are at least 16 midpoints, so no average below is taken over
    // nothing.
    if (b.size() <= 16) return {t0, std::move(b)};

    const float fPares = fuerzaMedia(g.bajo, g.fs, cadaDos(b, 0));
    const float fImpares = fuerzaMedia(g.bajo, g.fs, cadaDos(b, 1));
    const std::vector<double> medios = puntosMedios(b);
    const Medidas m{std::min(fPares, fImpares),   std::max(fPares, fImpares),
                    fuerzaMedia(g.bajo, g.fs, b), fuerzaMedia(g.bajo, g.fs, medios),
                    fuerzaMedia(g.todo, g.fs, b), fuerzaMedia(g.todo, g.fs, medios)};

    if (std::getenv("DEPURAR_TEMPO")) imprimirDepuracion(g, t0, b, medios, m);

    // Every other beat nearly silent in the bass: the tracker caught eighth notes.
    if (t0 / 2.0 >= 55.0 && m.hi > 0.0f && m.lo / m.hi < 0.35f)
        return {t0 / 2.0, rastrearBeats(g.todo, g.fs, t0 / 2.0)};
    // The points between beats as strong as the beats: the tracker caught half notes.
    if (2.0 * t0 <= 200.0 && m.sB > 0.0f && m.sT > 0.0f && m.mB / m.sB > 0.9f && m.mT / m.sT > 0.9f)
        return {2.0 * t0, rastrearBeats(g.todo, g.fs, 2.0 * t0)};
    // Neither test held, or the corrected tempo would leave 55 … 200 BPM, the range estimarTempo
    // searches.
    return {t0, std::move(b)};
}

} // namespace

TempoYBeats tempoYBeats(const Golpes& g) {
    TempoYBeats r = tempoYBeatsSinDesfase(g);
    // The shift comes last because the strengths are read from the envelopes at unshifted times.
    for (double& b : r.beats)
        b += g.desfase;
    return r;
}

std::vector<double> rastrearBeats(std::span<const float> e, double fs, double bpm) {
    const long n = static_cast<long>(e.size());
    if (!(bpm > 0.0) || n <= 100) return {};

    // Scaled by the spread, not centred: quiet frames stay near 0 and cost nothing.
    double suma = 0.0;
    for (float v : e)
        suma += v;
    const double media = suma / static_cast<double>(n);
    double var = 0.0;
    for (float v : e)
        var += (v - media) * (v - media);
    // The floor keeps a constant envelope, whose spread is 0, from dividing by zero.
    const float escala =
        static_cast<float>(std::max(std::sqrt(var / static_cast<double>(n)), 1e-9));
    std::vector<float> z(n);
    for (long i = 0; i < n; ++i)
        z[i] = e[i] / escala;

    // Periods and gaps are in frames. At 120 BPM and 100 frames per second the period is 50 and
    // gaps run from 25 to 100; a gap of 50 costs nothing, one of 55 about 0.9, and one of 25 or
    // 100 about 48.
    const double periodo = 60.0 * fs / bpm;
    const long lo = std::max(1L, static_cast<long>(std::trunc(periodo / 2.0)));
    const long hi = static_cast<long>(std::trunc(2.0 * periodo));
    // Sized by the larger bound, since with a period under half a frame hi is 0 while lo stays at
    // 1.
    std::vector<double> pen(static_cast<std::size_t>(std::max(hi, lo)) + 1, 0.0);
    for (long d = lo; d <= hi; ++d) {
        const double l = std::log(static_cast<double>(d) / periodo);
        pen[d] = -100.0 * l * l;
    }

    std::vector<double> puntos(n);
    std::vector<long> previo(n, -1);
    for (long i = 0; i < n; ++i) {
        // For the first lo frames jMax is negative, the loop below does not run and the frame
        // starts a chain of its own.
        const long jMax = i - lo, jMin = std::max(0L, i - hi);
        double mejor = -std::numeric_limits<double>::infinity();
        long elegido = -1;
        // From the shortest gap down: on ties the later frame stays.
        for (long j = jMax; j >= jMin; --j) {
            const double v = puntos[j] + pen[i - j];
            if (v > mejor) {
                mejor = v;
                elegido = j;
            }
        }
        // A predecessor is linked only when its score less the gap's penalty is above 0; otherwise
        // starting afresh scores at least as well, and the −1 left in previo ends the walk back.
        if (elegido >= 0 && mejor > 0.0) {
            puntos[i] = mejor + z[i];
            previo[i] = elegido;
        } else {
            puntos[i] = z[i];
        }
    }

    // The last beat is the best-scoring of the final hi frames, the earliest on ties, so the chain
    // reaches near the end of the envelope. The clamps keep the start valid when hi exceeds n or
    // is 0.
    long ultimo = std::min(std::max(0L, n - hi), n - 1);
    for (long i = ultimo + 1; i < n; ++i)
        if (puntos[i] > puntos[ultimo]) ultimo = i;
    std::vector<long> tramas;
    for (long k = ultimo; k >= 0; k = previo[k])
        tramas.push_back(k);
    std::reverse(tramas.begin(), tramas.end());

    // Each beat moves to the highest frame within 30 ms, unless its own frame is already as high.
    // The search stays within 1 … n − 2 so that a peak has both neighbours for the refinement
    // below.
    const long w = static_cast<long>(std::trunc(0.03 * fs));
    std::vector<double> beats;
    beats.reserve(tramas.size());
    for (long k : tramas) {
        const long a = std::max(1L, k - w), b = std::min(k + w, n - 2);
        if (a <= b) {
            long pico = a;
            for (long i = a + 1; i <= b; ++i)
                if (e[i] > e[pico]) pico = i;
            if (!(k >= a && k <= b && e[k] == e[pico])) k = pico;
        }
        // Sub-frame position of the peak from a parabola through three frames: values 1, 3, 2 give
        // q = −3 and delta = 0.5·(1 − 2)/−3 ≈ 0.17, towards the higher neighbour. Without a
        // downward curve the frame itself stands.
        double delta = 0.0;
        if (k > 0 && k < n - 1) {
            const float ea = e[k - 1], eb = e[k], ec = e[k + 1];
            const float q = ea - 2.0f * eb + ec;
            if (q < 0.0f) delta = std::clamp(0.5 * static_cast<double>(ea - ec) / q, -0.5, 0.5);
        }
        beats.push_back((static_cast<double>(k) + delta) / fs);
    }
    return beats;
}

} // namespace tarvela
