/*
 * Works out how far each splitter can be dragged. For heights, a trial size passes through
 * factorPara() and entradaReparto() into repartirAltos(), and a bisection finds the last size that
 * the result still honours. Widths need no search: the least widths of the neighbouring panels are
 * subtracted from the width of the row. Both paths end in acotado(), which fits the limits found
 * into the designed range.
 */
#include "app/ventana/limitesDivisores.h"

#include "ui/controls/Divisor.h"

#include <algorithm>
#include <cmath>

namespace tarvela {

namespace {

int enteroMasCercano(double v) {
    return int(std::lround(v));
}

double valorDe(const Diseno::Valores& v, Diseno::Campo campo) {
    return v[size_t(campo)];
}

// The largest whole value in lo … hi for which `vale` holds, where it holds up to a point
// and not beyond; lo when it holds nowhere.
template <class F> double mayorQueVale(double lo, double hi, F vale) {
    // Rounding inwards keeps each size tried inside lo … hi, even when the ends are fractional.
    int a = int(std::ceil(lo)), b = int(std::floor(hi));
    if (b <= a || !vale(a)) return lo;
    if (vale(b)) return hi;
    // From here on vale(a) holds and vale(b) does not; halving keeps that true until the two are
    // neighbours, so a is the last size that works.
    while (b - a > 1) {
        const int m = (a + b) / 2;
        (vale(m) ? a : b) = m;
    }
    return a;
}

// The smallest whole value in lo … hi for which `vale` holds, where it holds from a point on;
// hi when it holds nowhere.
template <class F> double menorQueVale(double lo, double hi, F vale) {
    int a = int(std::ceil(lo)), b = int(std::floor(hi));
    if (b <= a || vale(a)) return lo;
    if (!vale(b)) return hi;
    // The reverse of the search above: a fails and b holds, so b ends as the first size that
    // works.
    while (b - a > 1) {
        const int m = (a + b) / 2;
        (vale(m) ? b : a) = m;
    }
    return b;
}

} // namespace

ZonasEscala zonasCon(ZonasEscala z, const Diseno::Valores& v) {
    z.altoSampler = valorDe(v, Diseno::Campo::altoSampler);
    z.altoPlatos = valorDe(v, Diseno::Campo::altoPlatos);
    z.altoVideo = valorDe(v, Diseno::Campo::altoVideo);
    return z;
}

EntradaReparto entradaReparto(const MedidasVentana& m, double k, const Diseno::Valores& v) {
    EntradaReparto e = m.columna;
    e.alto = m.alto;
    const Disposicion d = m.zonas.disposicion;
    // Without a separate waveform row (preferred height 0), its height is added to the middle row,
    // unscaled. With altoPlatos 400, k 0.8 and "vinilo", the middle asks for 320 + 150 = 470.
    const double escalado = d == Disposicion::video ? valorDe(v, Diseno::Campo::altoVideo) * k
                                                    : valorDe(v, Diseno::Campo::altoPlatos) * k +
                                                          (e.ondas.preferido ? 0 : extraOndas(d));
    e.medio.preferido = std::max(enteroMasCercano(escalado), e.medio.minimo);
    e.sampler.preferido =
        m.filaSampler ? std::max(enteroMasCercano(valorDe(v, Diseno::Campo::altoSampler) * k),
                                 e.sampler.minimo)
                      : 0;
    e.bibliotecaPreferida = enteroMasCercano(valorDe(v, Diseno::Campo::altoBiblioteca));
    return e;
}

double factorPara(const MedidasVentana& m, const Diseno::Valores& v) {
    const double biblioteca = valorDe(v, Diseno::Campo::altoBiblioteca);
    // factorEscala() already allows for the library's least height, so only the excess is taken
    // off. A library of 260 lowers the height by 260 - 110 = 150 before the factor is computed.
    return factorEscala(m.alto - (biblioteca - altoMinimoBibliotecaVentana), zonasCon(m.zonas, v));
}

RepartoAltos repartoCon(const MedidasVentana& m, Diseno::Valores v, Diseno::Campo campo,
                        double valor) {
    // v is a copy, so trying a size leaves the caller's values untouched.
    v[size_t(campo)] = valor;
    return repartirAltos(entradaReparto(m, factorPara(m, v), v));
}

RangoTamano acotado(RangoTamano rango, double minimo, double maximo) {
    const double lo = std::max(rango.minimo, minimo);
    // The minimum wins when the limits cross: a range of 200 … 500 with limits 300 and 250 becomes
    // 300 … 300.
    return {lo, std::max(lo, std::min(rango.maximo, maximo))};
}

RangoTamano limitesBiblioteca(const MedidasVentana& m, const Diseno::Valores& v) {
    const RangoTamano rango = rangoDivisor::biblioteca;
    const double lo = m.columna.bibliotecaMinima;
    const double hi = mayorQueVale(lo, rango.maximo, [&](int valor) {
        // The trial size also changes the factor, so the scaled rows shrink as the library grows;
        // the size fails once the library receives less than it asked for.
        return repartoCon(m, v, Diseno::Campo::altoBiblioteca, valor).biblioteca >= valor;
    });
    return acotado(rango, lo, hi);
}

RangoTamano limitesEscalado(const MedidasVentana& m, const Diseno::Valores& v,
                            Diseno::Campo campo) {
    const bool sampler = campo == Diseno::Campo::altoSampler;
    const RangoTamano rango = sampler ? rangoDivisor::sampler : rangoDivisor::video;
    const int minimo = sampler ? m.columna.sampler.minimo : m.columna.medio.minimo;
    int RepartoAltos::*alto = sampler ? &RepartoAltos::sampler : &RepartoAltos::medio;
    const auto escalado = [&](int valor) {
        Diseno::Valores valores = v;
        valores[size_t(campo)] = valor;
        // The factor is computed anew for each trial, because a larger size raises the scalable
        // total and can lower the factor applied to that same size.
        return enteroMasCercano(valor * factorPara(m, valores));
    };
    // Below this size the row would stay at its least height, so dragging there would change
    // nothing visible in it.
    const double lo = menorQueVale(rango.minimo, rango.maximo,
                                   [&](int valor) { return escalado(valor) >= minimo; });
    const double hi = mayorQueVale(rango.minimo, rango.maximo, [&](int valor) {
        // Holds while the row receives all the height it asks for; it stops holding once
        // repartirAltos() has to cut the row.
        return repartoCon(m, v, campo, valor).*alto >= std::max(escalado(valor), minimo);
    });
    return acotado(rango, lo, hi);
}

RangoTamano rangoMezclador(Disposicion d) {
    return d == Disposicion::unPlato  ? rangoDivisor::mezcladorUnPlato
           : d == Disposicion::cuatro ? rangoDivisor::mezcladorCuatro
                                      : rangoDivisor::mezclador;
}

double factorMezclador(Disposicion d) {
    return d == Disposicion::unPlato ? 0.6 : 1;
}

double anchoMezclador(Disposicion d, double ancho) {
    if (d == Disposicion::cuatro) return std::max<double>(ancho, anchoMinimoMezcladorCuatro);
    return ancho * factorMezclador(d);
}

namespace {

// The width the deck panels and the row's splitters take together.
int anchoPlatos(const AnchosFila& a) {
    int platos = a.divisores * Divisor::grosor;
    for (int p : a.platos)
        platos += p;
    return platos;
}

} // namespace

RangoTamano limitesMezclador(Disposicion d, const AnchosFila& a) {
    double libre = a.ancho - anchoPlatos(a);
    if (d == Disposicion::cuatro) {
        // Two columns of two decks: each as wide as the wider of its two.
        libre = a.ancho - 2 * Divisor::grosor;
        // Decks 0 and 2 share one column, 1 and 3 the other, so a.platos needs four entries here.
        // Widths 300, 280, 320 and 260 take 320 + 280 = 600.
        for (size_t lado : {0, 1})
            libre -= std::max(a.platos[lado], a.platos[lado + 2]);
    }
    const double factor = factorMezclador(d);
    // Limits are in stored sizes, not shown widths, hence the division. In "1 plato" a least width
    // of 250 becomes 250 / 0.6, rounded up to 417, which shows as 250.2; rounding down would fall
    // short of the minimum.
    return acotado(rangoMezclador(d), std::ceil(a.mezcladorMinimo / factor), libre / factor);
}

RangoTamano limitesOndasVerticales(const AnchosFila& a) {
    return acotado(rangoDivisor::ondasVerticales, a.columnaOndasMinima,
                   a.ancho - anchoPlatos(a) - a.mezclador);
}

RangoTamano limitesMic(int ancho, int sampler, int mic) {
    return acotado(rangoDivisor::mic, mic, ancho - Divisor::grosor - sampler);
}

} // namespace tarvela
