#include "analysis/LecturaGolpes.h"

#include "analysis/BandaPlegada.h"
#include "analysis/PerfilesGolpes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvela {

namespace {

// An attack rises this many dB within 10 ms in at least one band, at a level no more than
// `bajoElMaximo` below that band's loudest; a band shows it when it rises by `subidaBanda`
// within `mismoAtaque` seconds of it.
constexpr double subidaAtaque = 10.0;
constexpr double bajoElMaximo = 15.0;
constexpr double subidaBanda = 3.0;
constexpr double mismoAtaque = 0.02;
// The low band's peak lies within this after the start; its fall is measured over the
// stretch after the peak, at most `caidaMaxima`, and counts only up to its rise from just
// before the start (the stretch `antesDelAtaque` before it) plus `caidaSinSubida`: a kick
// after a held bass note rises little and still falls far.
constexpr double hastaPico = 0.04;
constexpr double caidaTras[2] = {0.06, 0.11};
constexpr double caidaMaxima = 12.0;
constexpr double antesDelAtaque[2] = {0.025, 0.002};
constexpr double caidaSinSubida = 4.0;
// A snare or clap: an attack of the middle band no more than this many dB below its high
// band (a hi-hat lies lower); its points, added to the attacks on its beat and taken from
// those a quarter beat from it, within a tolerance.
constexpr double colorCaja = 27.0;
constexpr double bonoCaja = 5.0;
constexpr double toleranciaCaja = 0.07; // beats

// Means of the sums, per part; a part no block fell in takes the level of the part before
// it. False when no block fell anywhere.
bool medias(PerfilesBeat& p) {
    const int n = p.partes();
    int k0 = -1;
    for (int k = 0; k < n && k0 < 0; ++k)
        if (p.cuenta[k] > 0) k0 = k;
    if (k0 < 0) return false;
    std::array<std::vector<double>*, 4> bandas = {&p.bajo, &p.todo, &p.medio, &p.agudo};
    double previo[4] = {};
    for (int i = 0; i < n; ++i) {
        const int k = (k0 + i) % n;
        for (std::size_t b = 0; b < bandas.size(); ++b) {
            double& v = (*bandas[b])[static_cast<std::size_t>(k)];
            if (p.cuenta[k] > 0)
                previo[b] = v /= static_cast<double>(p.cuenta[k]);
            else
                v = previo[b];
        }
    }
    return true;
}

// A level far below the band's mean counts as that level: a rise out of silence is then no
// steeper than one out of a quiet background.
double pisoDe(const std::vector<double>& v) {
    double suma = 0;
    for (const double x : v)
        suma += x;
    return 1e-3 * suma / static_cast<double>(v.size()) + 1e-30;
}

// The distance of two phases around the beat, in beats.
double separacion(double a, double b) {
    return std::abs(envolverFase(a - b));
}

// The four bands of one folded profile, and the measures of an attack on them.
struct Bandas {
    // The low band against the whole band's floor: a low band that holds only what leaks
    // into it from above shows no pulse.
    Bandas(const PerfilesBeat& p, double seg)
        : bajo(p.bajo, seg, pisoDe(p.todo)), todo(p.todo, seg, pisoDe(p.todo)),
          medio(p.medio, seg, pisoDe(p.medio)), agudo(p.agudo, seg, pisoDe(p.agudo)) {}

    std::array<const BandaPlegada*, 4> todas() const { return {&bajo, &medio, &agudo, &todo}; }

    // The attack whose steepest rise lies near part k; none when no band rises enough there.
    std::optional<LecturaGolpes::Ataque> medir(int k, double periodo, double* medioDb,
                                               double* agudoDb) const {
        const int n = bajo.partes();
        const int radio = bajo.enPartes(mismoAtaque);
        const double retraso = retardoBajoGolpes / periodo * n;
        std::optional<double> primero;
        std::vector<double> inicios;
        bool medioSube = false;
        for (const BandaPlegada* b : todas()) {
            const BandaPlegada::Pulso* q = b->pulsoCerca(k, radio, subidaBanda);
            if (!q || q->subida < subidaAtaque || b->db(q->k) < b->dbMaximo() - bajoElMaximo)
                continue;
            double f = b->inicio(*q) - (b == &bajo ? retraso : 0.0);
            // Near the beat's edge the starts of one attack may come out on either side.
            if (primero)
                f += n * std::round((*primero - f) / n);
            else
                primero = f;
            inicios.push_back(f);
            medioSube = medioSube || b == &medio;
        }
        if (inicios.empty()) return std::nullopt;
        std::sort(inicios.begin(), inicios.end());
        const std::size_t m = inicios.size();
        const double inicio = (inicios[(m - 1) / 2] + inicios[m / 2]) / 2;
        const int k0 = static_cast<int>(std::lround(inicio));
        int pico = k0;
        for (int j = k0; j <= k0 + bajo.enPartes(hastaPico); ++j)
            if (bajo.nivel(j) > bajo.nivel(pico)) pico = j;
        LecturaGolpes::Ataque a;
        a.fase = (inicio - n * std::floor(inicio / n + 0.5)) / n;
        a.nivel = bajo.db(pico);
        a.subidaBajo = a.nivel - bajo.dbMedio(k0, -bajo.enPartes(antesDelAtaque[0]),
                                              -bajo.enPartes(antesDelAtaque[1]));
        const double cae =
            a.nivel - bajo.dbMedio(pico, bajo.enPartes(caidaTras[0]), bajo.enPartes(caidaTras[1]));
        a.caida = std::clamp(std::min(cae, a.subidaBajo + caidaSinSubida), 0.0, caidaMaxima);
        const int en = k0 + bajo.enPartes(0.005);
        *medioDb = medioSube ? medio.db(en) : -INFINITY;
        *agudoDb = agudo.db(en);
        return a;
    }

    BandaPlegada bajo, todo, medio, agudo;
};

} // namespace

LecturaGolpes::LecturaGolpes(const PerfilesBeat& perfiles, double periodo) {
    PerfilesBeat p = perfiles;
    if (!(periodo > 0) || p.partes() == 0 || !medias(p)) return;
    const Bandas b(p, periodo / p.partes());

    // Every steep rise of any band, those of one attack once.
    const int cerca = b.bajo.enPartes(mismoAtaque);
    std::vector<int> vistos;
    // The loudest snare or clap, by its middle band.
    double cajaDb = -INFINITY;
    std::optional<double> caja;
    for (const BandaPlegada* banda : b.todas())
        for (const BandaPlegada::Pulso& q : banda->pulsos()) {
            if (q.subida < subidaAtaque) break;
            const bool visto = std::any_of(vistos.begin(), vistos.end(), [&](int k) {
                const int d = banda->en(k - q.k);
                return std::min(d, banda->partes() - d) <= cerca;
            });
            if (visto) continue;
            vistos.push_back(q.k);
            double medioDb = 0, agudoDb = 0;
            const auto a = b.medir(q.k, periodo, &medioDb, &agudoDb);
            if (!a) continue;
            ataques_.push_back(*a);
            if (medioDb >= agudoDb - colorCaja && medioDb > cajaDb) {
                cajaDb = medioDb;
                caja = a->fase;
            }
        }
    if (caja)
        for (Ataque& a : ataques_) {
            const double s = separacion(a.fase, *caja);
            if (s <= toleranciaCaja) a.caja = bonoCaja;
            if (std::abs(s - 0.25) <= toleranciaCaja) a.caja = -bonoCaja;
        }
    std::stable_sort(ataques_.begin(), ataques_.end(),
                     [](const Ataque& x, const Ataque& y) { return x.puntos() > y.puntos(); });
}

std::optional<double> LecturaGolpes::inicioCerca(double fase, double radio) const {
    std::optional<double> r;
    double menor = radio;
    for (const Ataque& a : ataques_) {
        const double d = separacion(a.fase, fase);
        if (d <= menor) {
            menor = d;
            r = a.fase;
        }
    }
    return r;
}

} // namespace tarvela
