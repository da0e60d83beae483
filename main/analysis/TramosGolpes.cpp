/*
 * Picks one kick phase per non-empty window by dynamic programming and groups the picks into
 * stretches. A forward pass keeps, for each candidate, the best total of a path ending there and a
 * link back; following the links from the best final candidate yields the phases. These are joined
 * into runs with a running mean phase, short runs are dropped, and neighbours that then agree are
 * merged.
 */
#include "analysis/TramosGolpes.h"

#include "analysis/PerfilesGolpes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvela {

namespace {

// Phases wrap around the beat: 0.48 and −0.48 differ by 0.96, which wraps to −0.04, so they count
// as 0.04 apart.
bool fasesIguales(double a, double b, double tolerancia) {
    return std::abs(envolverFase(a - b)) <= tolerancia;
}

} // namespace

std::vector<TramoGolpes> tramosDeGolpes(const std::vector<std::vector<CandidatoGolpe>>& ventanas,
                                        double tolerancia, double cambio, int minimo) {
    // The best path through the windows with kicks, one candidate each.
    struct Paso {
        int ventana;
        std::vector<double> puntos; // best total ending in each candidate
        std::vector<int> desde;     // its candidate in the previous window with kicks
    };
    std::vector<Paso> pasos;
    for (int w = 0; w < static_cast<int>(ventanas.size()); ++w) {
        const auto& c = ventanas[w];
        if (c.empty()) continue;
        double mejor = -std::numeric_limits<double>::infinity();
        for (const CandidatoGolpe& a : c)
            mejor = std::max(mejor, a.puntos);
        Paso p{w, std::vector<double>(c.size()), std::vector<int>(c.size(), -1)};
        for (std::size_t i = 0; i < c.size(); ++i) {
            double previo = 0;
            if (!pasos.empty()) {
                const Paso& q = pasos.back();
                const auto& cq = ventanas[q.ventana];
                previo = -std::numeric_limits<double>::infinity();
                for (std::size_t j = 0; j < cq.size(); ++j) {
                    const double v =
                        q.puntos[j] - (fasesIguales(cq[j].fase, c[i].fase, tolerancia) ? 0 : cambio);
                    if (v > previo) {
                        previo = v;
                        p.desde[i] = static_cast<int>(j);
                    }
                }
            }
            // Points count as a shortfall from the window's best: with candidates at 10 and 7,
            // staying on the second costs 3, less than switching away and back at a cambio of 5.
            p.puntos[i] = previo + (c[i].puntos - mejor);
        }
        pasos.push_back(std::move(p));
    }
    if (pasos.empty()) return {};
    std::vector<double> fases(pasos.size());
    int i =
        static_cast<int>(std::max_element(pasos.back().puntos.begin(), pasos.back().puntos.end()) -
                         pasos.back().puntos.begin());
    for (std::size_t s = pasos.size(); s-- > 0;) {
        fases[s] = ventanas[pasos[s].ventana][i].fase;
        i = pasos[s].desde[i];
    }

    // Runs of one phase.
    std::vector<TramoGolpes> tramos;
    for (std::size_t s = 0; s < pasos.size(); ++s) {
        if (!tramos.empty() && fasesIguales(fases[s], tramos.back().fase, tolerancia)) {
            TramoGolpes& t = tramos.back();
            t.ultima = pasos[s].ventana;
            ++t.conBombo;
            // Incremental mean, with the count already raised: 0.10 over three windows and a new
            // 0.14 give 0.10 + 0.04 / 4 = 0.11.
            t.fase = envolverFase(t.fase + envolverFase(fases[s] - t.fase) / t.conBombo);
        } else {
            tramos.push_back({pasos[s].ventana, pasos[s].ventana, 1, fases[s]});
        }
    }
    // Dropping short runs before merging is what lets the stretches on either side of a fill meet.
    std::erase_if(tramos, [&](const TramoGolpes& t) { return t.conBombo < minimo; });
    std::vector<TramoGolpes> unidos;
    for (const TramoGolpes& t : tramos) {
        if (!unidos.empty() && fasesIguales(t.fase, unidos.back().fase, tolerancia)) {
            TramoGolpes& u = unidos.back();
            u.ultima = t.ultima;
            // The weights need the count from before the merge, so the phase is updated first.
            u.fase = envolverFase(u.fase + envolverFase(t.fase - u.fase) * t.conBombo /
                                               (u.conBombo + t.conBombo));
            u.conBombo += t.conBombo;
        } else {
            unidos.push_back(t);
        }
    }
    return unidos;
}

} // namespace tarvela
