/*
 * Ranks the tracks by one sort column and keeps the ranks in a slot per column. The first call of
 * de for a column fills its slot, through Cotejo for text and through a sort of doubles for
 * numbers; later calls return what is stored. A slot does not notice that the vector passed in has
 * changed, so olvidar must follow tracks being added, removed or moved, and cambio the edit of a
 * single track.
 */
#include "library/RangosOrden.h"

#include "analysis/AnalisisMusical.h"
#include "library/Cotejo.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tarvela {

using namespace Qt::StringLiterals;

namespace {

bool esDeTexto(ColumnaOrden c) {
    return c == ColumnaOrden::titulo || c == ColumnaOrden::artista || c == ColumnaOrden::album ||
           c == ColumnaOrden::genero || c == ColumnaOrden::tono;
}

// The Camelot code of a track's key, or "~" (after every code) for a track without one.
QStringView codigoTono(const Pista& p) {
    // Built on the first call and kept for the rest of the run, so the views returned stay valid.
    // Tonic 9 in minor sits at 2 * 9 + 1 = 19; entry 24 is the "~".
    static const std::array<QString, 25> codigos = [] {
        std::array<QString, 25> r;
        for (int t = 0; t < 12; ++t)
            for (const bool menor : {false, true})
                r[static_cast<size_t>(2 * t + menor)] =
                    QString::fromStdString(AnalisisMusical::camelot(t, menor).value_or(""));
        r[24] = u"~"_s;
        return r;
    }();
    // Tests whether the mode is known, not whether the key is major.
    if (!p.tonica || *p.tonica < 0 || !p.menor) return codigos[24];
    // Without this check tonic 12 in minor would read entry 25, past the end of the table.
    if (*p.tonica > 11) return {};
    return codigos[static_cast<size_t>(2 * *p.tonica + *p.menor)];
}

// The text a text column sorts by.
QStringView texto(const Pista& p, ColumnaOrden c) {
    switch (c) {
    case ColumnaOrden::titulo:
        return p.titulo;
    case ColumnaOrden::artista:
        return p.artista;
    case ColumnaOrden::album:
        // The view points into the track itself; value_or would build a temporary string and leave
        // the view dangling.
        return p.album ? QStringView(*p.album) : QStringView();
    case ColumnaOrden::genero:
        return p.genero ? QStringView(*p.genero) : QStringView();
    case ColumnaOrden::tono:
        return codigoTono(p);
    default:
        return {};
    }
}

// The number a number column sorts by.
double numero(const Pista& p, ColumnaOrden c) {
    switch (c) {
    case ColumnaOrden::bpm:
        return p.bpmFinal().value_or(0.0);
    case ColumnaOrden::duracion:
        return p.duracion;
    case ColumnaOrden::agregada:
        return p.agregada.value_or(Fecha::pasadoLejano()).segundos;
    case ColumnaOrden::valoracion:
        return p.valoracion.value_or(0);
    default:
        return 0;
    }
}

std::vector<int> rangosDeTexto(const std::vector<Pista>& pistas, ColumnaOrden c) {
    return Cotejo().rangos(pistas.size(), [&](size_t i) { return texto(pistas[i], c); });
}

std::vector<int> rangosDeNumero(const std::vector<Pista>& pistas, ColumnaOrden c) {
    const size_t n = pistas.size();
    std::vector<double> claves(n);
    for (size_t i = 0; i < n; ++i)
        claves[i] = numero(pistas[i], c);
    std::vector<int> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        return claves[static_cast<size_t>(a)] < claves[static_cast<size_t>(b)];
    });
    std::vector<int> r(n);
    int rango = 0;
    for (size_t k = 0; k < n; ++k) {
        const auto i = static_cast<size_t>(orden[k]);
        // The rank rises only where the key does: keys 120, 128, 120 get ranks 0, 1, 0. Tracks
        // with equal keys share a rank, so the unstable sort above does no harm.
        if (k > 0 && claves[static_cast<size_t>(orden[k - 1])] < claves[i]) ++rango;
        r[i] = rango;
    }
    return r;
}

} // namespace

const std::vector<int>& RangosOrden::de(ColumnaOrden columna, const std::vector<Pista>& pistas) {
    const QString locale = Cotejo::locale().name();
    // Collation depends on the locale, so a new one drops the text ranks; number ranks stay good.
    if (locale != locale_) {
        for (const ColumnaOrden c : todasLasColumnas())
            if (esDeTexto(c)) rangos_[static_cast<size_t>(c)].reset();
        locale_ = locale;
    }
    std::optional<std::vector<int>>& r = rangos_[static_cast<size_t>(columna)];
    if (!r)
        r = esDeTexto(columna) ? rangosDeTexto(pistas, columna) : rangosDeNumero(pistas, columna);
    // The reference lasts until the slot is reset by olvidar, cambio or a later call under another
    // locale.
    return *r;
}

void RangosOrden::olvidar() {
    for (auto& r : rangos_)
        r.reset();
}

void RangosOrden::cambio(const Pista& antes, const Pista& despues) {
    for (const ColumnaOrden c : todasLasColumnas()) {
        if (c == ColumnaOrden::ninguna) continue;
        // Compares sort keys rather than whole tracks, so an edit that touches no sort key keeps
        // every rank.
        const bool igual = esDeTexto(c) ? texto(antes, c) == texto(despues, c)
                                        : numero(antes, c) == numero(despues, c);
        if (!igual) rangos_[static_cast<size_t>(c)].reset();
    }
}

} // namespace tarvela
