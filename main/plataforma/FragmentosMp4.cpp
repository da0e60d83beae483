#include "plataforma/FragmentosMp4.h"

#include "plataforma/CajasMp4.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace tarvela {

namespace {

constexpr uint32_t cajaMoof = tipoCaja("moof"), cajaMfhd = tipoCaja("mfhd"),
                   cajaTraf = tipoCaja("traf"), cajaTfhd = tipoCaja("tfhd"),
                   cajaTfdt = tipoCaja("tfdt"), cajaTrun = tipoCaja("trun"),
                   cajaMdat = tipoCaja("mdat"), cajaMfra = tipoCaja("mfra");
// What else a recording holds after its movie header, whose size the reading trusts to step
// over it: media data, the index of fragments of a normal end, the ordinary index a repair
// appends, and room left free. After any other box, it looks for the next fragment.
constexpr uint32_t cajasQueSeSaltan[] = {cajaMdat, cajaMfra, tipoCaja("moov"), tipoCaja("free"),
                                         tipoCaja("skip")};

constexpr uint32_t maxMuestrasPorCorrida = 1 << 20;
// sample_is_non_sync_sample in the sample flags of a fragment.
constexpr uint32_t noEsSincronia = 0x00010000;

// The flags of a track fragment header (tfhd), by their names in ISO/IEC 14496-12: which of
// its optional fields are present, and where its data is counted from.
namespace banderasTfhd {
constexpr uint32_t baseDataOffsetPresent = 0x000001;
constexpr uint32_t sampleDescriptionIndexPresent = 0x000002;
constexpr uint32_t defaultSampleDurationPresent = 0x000008;
constexpr uint32_t defaultSampleSizePresent = 0x000010;
constexpr uint32_t defaultSampleFlagsPresent = 0x000020;
constexpr uint32_t durationIsEmpty = 0x010000;
constexpr uint32_t defaultBaseIsMoof = 0x020000;
} // namespace banderasTfhd

// The flags of a track run (trun): its optional fields, and the fields each sample has.
namespace banderasTrun {
constexpr uint32_t dataOffsetPresent = 0x000001;
constexpr uint32_t firstSampleFlagsPresent = 0x000004;
constexpr uint32_t sampleDurationPresent = 0x000100;
constexpr uint32_t sampleSizePresent = 0x000200;
constexpr uint32_t sampleFlagsPresent = 0x000400;
constexpr uint32_t sampleCompositionTimeOffsetsPresent = 0x000800;
} // namespace banderasTrun

// The samples that one track fragment adds to its track.
struct AporteDePista {
    size_t pista;
    std::optional<uint64_t> dts; // its decoding time (tfdt)
    std::vector<MuestraMp4> muestras;
};

// The samples of one fragment, as its index gives them, before they join their tracks.
struct MuestrasDeFragmento {
    std::vector<AporteDePista> aportes;
    uint32_t corridas = 0; // runs it numbered
    uint64_t bytes = 0;    // taken by its samples
    // What ended them before every sample its runs claim: the end of the file, or damage in
    // the index.
    enum class Corte { ninguno, finDelArchivo, dano } corte = Corte::ninguno;
    // Its samples lie one after another, from `inicio` to `final`, each run from where the one
    // before it ended.
    bool seguidas = true;
    uint64_t inicio = 0, final = 0;

    void cortar(Corte c) {
        if (corte == Corte::ninguno || c == Corte::dano) corte = c;
    }
};

// The samples of the fragment whose index `f` starts at `posFragmento`; those not whole
// within `fin` are left out. A sample takes at least one byte of the file and no two share
// one, so all the samples of a file take at most its size: `bytesLibres` is what the samples
// before these left. A sample of no bytes, or of more than are left, is damage, and so is the
// rest of its run. Their runs are numbered from `corridas`.
MuestrasDeFragmento muestrasDe(const Caja& f, uint64_t posFragmento, uint64_t fin,
                               const std::vector<PistaMp4>& pistas, uint32_t corridas,
                               uint64_t bytesLibres) {
    using Corte = MuestrasDeFragmento::Corte;
    MuestrasDeFragmento r;
    uint64_t finAnterior = posFragmento;
    bool primera = true;
    for (const Caja& tf : f.hijas) {
        if (tf.tipo != cajaTraf) continue;
        const Caja* h = tf.hija(cajaTfhd);
        if (!h) {
            r.cortar(Corte::dano);
            continue;
        }
        LectorBE l(h->datos);
        const uint32_t banderas = l.u32() & 0xFFFFFF;
        const uint32_t id = l.u32();
        const auto pista = std::find_if(pistas.begin(), pistas.end(),
                                        [&](const PistaMp4& p) { return p.id == id; });
        if (pista == pistas.end()) {
            r.cortar(Corte::dano);
            continue;
        }
        using namespace banderasTfhd;
        uint64_t base = primera || (banderas & defaultBaseIsMoof) ? posFragmento : finAnterior;
        if (banderas & baseDataOffsetPresent) base = l.u64();
        if (banderas & sampleDescriptionIndexPresent) l.u32();
        const uint32_t duracionDef =
            banderas & defaultSampleDurationPresent ? l.u32() : pista->duracionDef;
        const uint32_t tamanoDef = banderas & defaultSampleSizePresent ? l.u32() : pista->tamanoDef;
        const uint32_t banderasDef =
            banderas & defaultSampleFlagsPresent ? l.u32() : pista->banderasDef;
        if (l.fallido()) {
            r.cortar(Corte::dano);
            continue;
        }
        primera = false;
        AporteDePista aporte{size_t(pista - pistas.begin()), std::nullopt, {}};
        if (const Caja* t = tf.hija(cajaTfdt)) {
            LectorBE lt(t->datos);
            const uint64_t dts = lt.u32() >> 24 == 1 ? lt.u64() : lt.u32();
            if (!lt.fallido()) aporte.dts = dts;
        }
        uint64_t cursor = base;
        for (const Caja& c : tf.hijas) {
            if (c.tipo != cajaTrun) continue;
            LectorBE lr(c.datos);
            const uint32_t vb = lr.u32();
            const uint32_t br = vb & 0xFFFFFF;
            const uint32_t n = lr.u32();
            // A second of any recording is far fewer samples: a larger count is damage.
            if (n > maxMuestrasPorCorrida) {
                r.cortar(Corte::dano);
                break;
            }
            using namespace banderasTrun;
            if (br & dataOffsetPresent) cursor = base + uint64_t(int64_t(int32_t(lr.u32())));
            const bool hayPrimeras = br & firstSampleFlagsPresent;
            const uint32_t primeras = hayPrimeras ? lr.u32() : 0;
            const uint32_t corrida = corridas + r.corridas++;
            for (uint32_t i = 0; i < n; ++i) {
                MuestraMp4 m{cursor, tamanoDef, duracionDef, 0, false, corrida};
                uint32_t b = banderasDef;
                if (br & sampleDurationPresent) m.duracion = lr.u32();
                if (br & sampleSizePresent) m.tamano = lr.u32();
                if (br & sampleFlagsPresent) b = lr.u32();
                if (br & sampleCompositionTimeOffsetsPresent) m.desfase = int32_t(lr.u32());
                if (i == 0 && hayPrimeras) b = primeras;
                if (lr.fallido()) {
                    r.cortar(Corte::dano);
                    break;
                }
                m.sincronia = !(b & noEsSincronia);
                if (m.pos > fin || m.tamano > fin - m.pos) {
                    r.cortar(Corte::finDelArchivo);
                    break;
                }
                if (m.tamano == 0 || m.tamano > bytesLibres - r.bytes) {
                    r.cortar(Corte::dano);
                    break;
                }
                if (r.bytes == 0)
                    r.inicio = m.pos;
                else if (i == 0 && m.pos != r.final)
                    r.seguidas = false;
                r.bytes += m.tamano;
                r.final = m.pos + m.tamano;
                cursor += m.tamano;
                aporte.muestras.push_back(m);
            }
        }
        finAnterior = cursor;
        r.aportes.push_back(std::move(aporte));
    }
    return r;
}

// Adds the samples of a fragment to their tracks.
void anadir(MuestrasDeFragmento&& f, std::vector<PistaMp4>& pistas, uint32_t& corridas,
            uint64_t& bytesLibres) {
    for (AporteDePista& a : f.aportes) {
        PistaMp4& p = pistas[a.pista];
        // A gap in decoding time (a fragment left out) lengthens the sample before it, so
        // that what follows keeps its time.
        if (a.dts && *a.dts > p.siguienteDts && !p.muestras.empty()) {
            MuestraMp4& m = p.muestras.back();
            m.duracion = uint32_t(
                std::min<uint64_t>(UINT32_MAX, uint64_t(m.duracion) + *a.dts - p.siguienteDts));
            p.siguienteDts = *a.dts;
        }
        for (const MuestraMp4& m : a.muestras) {
            p.muestras.push_back(m);
            p.siguienteDts += m.duracion;
        }
    }
    corridas += f.corridas;
    bytesLibres -= f.bytes;
}

// The length of a box of a fragment's index as its own contents give it, for the boxes whose
// contents say it: the fragment's number, a track fragment's header and decoding time, a run
// of samples. None for any other box, or when its start is not in the file.
std::optional<uint64_t> largoPorContenido(int fd, uint64_t pos, uint32_t tipo, uint64_t fin) {
    uint8_t b[8];
    if (fin - pos < 16 || !leerExacto(fd, b, 8, pos + 8)) return std::nullopt;
    LectorBE l(b, 8);
    const uint32_t vb = l.u32();
    const uint32_t banderas = vb & 0xFFFFFF;
    const auto campos = [&](uint32_t cuales) {
        return 4 * uint64_t(std::popcount(banderas & cuales));
    };
    if (tipo == cajaMfhd) return 16;
    if (tipo == cajaTfdt) return vb >> 24 == 1 ? 20 : 16;
    if (tipo == cajaTfhd) {
        using namespace banderasTfhd;
        return 16 + 2 * campos(baseDataOffsetPresent) +
               campos(sampleDescriptionIndexPresent | defaultSampleDurationPresent |
                      defaultSampleSizePresent | defaultSampleFlagsPresent);
    }
    if (tipo == cajaTrun) {
        using namespace banderasTrun;
        const uint32_t n = l.u32();
        if (n > maxMuestrasPorCorrida) return std::nullopt;
        return 16 + campos(dataOffsetPresent | firstSampleFlagsPresent) +
               n * campos(sampleDurationPresent | sampleSizePresent | sampleFlagsPresent |
                          sampleCompositionTimeOffsetsPresent);
    }
    return std::nullopt;
}

struct IndiceRehecho {
    Caja indice;
    uint64_t fin; // where the box after it starts
};

// The index of the fragment at `pos` read by the lengths its boxes' contents give, not by the
// sizes their headers say: with a byte of one of those sizes damaged, it is still found
// whole. It holds the fragment's number, then its track fragments with their headers,
// decoding times and runs, and ends where media data starts; none when anything else is
// there. `examinados`: how far it read.
std::optional<IndiceRehecho> rehacerIndice(int fd, uint64_t pos, uint64_t fin,
                                           uint64_t& examinados) {
    Caja indice{cajaMoof, {}, {}};
    for (uint64_t q = pos + 8;;) {
        examinados = q + 8 - pos;
        uint8_t h[8];
        if (q > fin || fin - q < 8 || q - pos > maxIndice || !leerExacto(fd, h, 8, q))
            return std::nullopt;
        const uint32_t tipo = LectorBE(h + 4, 4).u32();
        if (tipo == cajaMdat) {
            if (!indice.hija(cajaMfhd) || !indice.hija(cajaTraf)) return std::nullopt;
            return IndiceRehecho{std::move(indice), q};
        }
        if (tipo == cajaTraf) {
            indice.hijas.push_back(Caja{cajaTraf, {}, {}});
            q += 8;
            continue;
        }
        const bool delFragmento = tipo == cajaMfhd && indice.hijas.empty();
        const bool deLaPista = (tipo == cajaTfhd || tipo == cajaTfdt || tipo == cajaTrun) &&
                               !indice.hijas.empty() && indice.hijas.back().tipo == cajaTraf;
        if (!delFragmento && !deLaPista) return std::nullopt;
        const std::optional<uint64_t> largo = largoPorContenido(fd, q, tipo, fin);
        if (!largo || *largo > fin - q) return std::nullopt;
        examinados = q + *largo - pos;
        std::vector<uint8_t> datos(size_t(*largo - 8));
        if (!leerExacto(fd, datos.data(), datos.size(), q + 8)) return std::nullopt;
        (delFragmento ? indice : indice.hijas.back())
            .hijas.push_back(cajaHoja(tipo, std::move(datos)));
        q += *largo;
    }
}

// The number of a fragment (mfhd).
std::optional<uint32_t> numeroDe(const Caja& indice) {
    const Caja* n = indice.hija(cajaMfhd);
    if (!n) return std::nullopt;
    LectorBE l(n->datos);
    l.u32();
    const uint32_t v = l.u32();
    if (l.fallido()) return std::nullopt;
    return v;
}

struct FragmentoLeido {
    MuestrasDeFragmento muestras;
    std::optional<uint32_t> numero;
    bool rehecho;       // its index read by the contents of its boxes
    uint64_t finIndice; // where its index ends
    uint64_t siguiente; // where the box after it starts
};

// The fragment at `pos`: its index read whole by the sizes of its boxes, or else rebuilt by
// their contents, and then only when its samples fill, one after another, just the media data
// that follows it (up to the end of the file, when that comes first). A fragment whose own
// index cannot be trusted is left out whole: none. `examinados`: the bytes read to find out.
std::optional<FragmentoLeido> fragmentoEn(int fd, uint64_t pos, uint64_t fin,
                                          const std::vector<PistaMp4>& pistas, uint32_t corridas,
                                          uint64_t bytesLibres, uint64_t& examinados) {
    examinados = 0;
    if (const std::optional<CabeceraCaja> c = cabeceraEn(fd, pos, fin); c && c->tipo == cajaMoof) {
        examinados = std::min(c->tamano, maxIndice);
        if (const std::optional<Caja> f = leerCajaEn(fd, *c))
            return FragmentoLeido{muestrasDe(*f, pos, fin, pistas, corridas, bytesLibres),
                                  numeroDe(*f), false, pos + c->tamano, pos + c->tamano};
    }
    uint8_t h[8];
    if (pos > fin || fin - pos < 8 || !leerExacto(fd, h, 8, pos) ||
        LectorBE(h + 4, 4).u32() != cajaMoof)
        return std::nullopt;
    uint64_t leidos = 0;
    std::optional<IndiceRehecho> r = rehacerIndice(fd, pos, fin, leidos);
    examinados += leidos;
    if (!r) return std::nullopt;
    // Its media data: as long as its size says, or to the end of the file.
    uint8_t d[16];
    if (fin - r->fin < 16 || !leerExacto(fd, d, 16, r->fin)) return std::nullopt;
    LectorBE l(d, 16);
    uint64_t tamano = l.u32();
    l.u32();
    uint64_t cabecera = 8;
    if (tamano == 1) {
        tamano = l.u64();
        cabecera = 16;
    } else if (tamano == 0) {
        tamano = fin - r->fin;
    }
    if (tamano < cabecera || tamano > UINT64_MAX - r->fin) return std::nullopt;
    const uint64_t final = r->fin + tamano; // beyond the file when it was cut there
    MuestrasDeFragmento m = muestrasDe(r->indice, pos, fin, pistas, corridas, bytesLibres);
    using Corte = MuestrasDeFragmento::Corte;
    const bool llenas = m.bytes > 0 && m.seguidas && m.inicio == r->fin + cabecera &&
                        ((m.corte == Corte::ninguno && m.final == final) ||
                         (m.corte == Corte::finDelArchivo && final > fin));
    if (!llenas) return std::nullopt;
    return FragmentoLeido{std::move(m), numeroDe(r->indice), true, r->fin, final};
}

// The first fragment after `desde` whose number is greater than `numero`, found by the type
// and the number at the start of its index, among the bytes where a damaged size has lost the
// walk's place. None when there is none, or once the places that looked like one but were not
// have taken `presupuesto` bytes to find out.
std::optional<std::pair<uint64_t, FragmentoLeido>>
buscarFragmento(int fd, uint64_t desde, uint64_t fin, uint32_t numero,
                const std::vector<PistaMp4>& pistas, uint32_t corridas, uint64_t bytesLibres,
                uint64_t& presupuesto) {
    // An index's type is 4 bytes into it, its number (mfhd, its first box) 16 after that.
    constexpr size_t bloque = 1 << 16, cola = 20;
    std::vector<uint8_t> b(bloque + cola);
    for (uint64_t t = desde + 5; t < fin && fin - t >= cola;) {
        const size_t n = size_t(std::min<uint64_t>(bloque + cola, fin - t));
        if (!leerExacto(fd, b.data(), n, t)) return std::nullopt;
        for (size_t i = 0; i + cola <= n; ++i) {
            if (LectorBE(&b[i], 4).u32() != cajaMoof || LectorBE(&b[i + 8], 4).u32() != cajaMfhd ||
                LectorBE(&b[i + 16], 4).u32() <= numero)
                continue;
            const uint64_t pos = t + i - 4;
            uint64_t examinados = 0;
            std::optional<FragmentoLeido> f =
                fragmentoEn(fd, pos, fin, pistas, corridas, bytesLibres, examinados);
            if (f && f->numero > numero) return std::pair{pos, std::move(*f)};
            if (examinados >= presupuesto) return std::nullopt;
            presupuesto -= examinados;
        }
        t += n - cola + 1;
    }
    return std::nullopt;
}

} // namespace

bool leerFragmentos(int fd, uint64_t desde, uint64_t fin, std::vector<PistaMp4>& pistas) {
    bool completo = false;
    uint32_t corridas = 0;
    uint64_t bytesLibres = fin;
    // Where a damaged size sends the walk off its boxes, it looks for the next fragment after
    // the index of the last one read, numbered after it.
    uint32_t numero = 0;
    uint64_t buscarDesde = desde;
    // What places that look like a fragment but are not may take to tell: the search, as the
    // rest, grows with the file's size.
    uint64_t presupuesto = fin;
    for (uint64_t pos = desde; pos != fin;) {
        const std::optional<CabeceraCaja> c = cabeceraEn(fd, pos, fin);
        if (c && std::find(std::begin(cajasQueSeSaltan), std::end(cajasQueSeSaltan), c->tipo) !=
                     std::end(cajasQueSeSaltan)) {
            completo = completo || c->tipo == cajaMfra;
            pos += c->tamano;
            continue;
        }
        uint64_t examinados = 0;
        std::optional<FragmentoLeido> f =
            fragmentoEn(fd, pos, fin, pistas, corridas, bytesLibres, examinados);
        // One rebuilt follows the last one read, as one found does.
        if (f && f->rehecho && !(f->numero > numero)) f.reset();
        if (!f) {
            auto hallado = buscarFragmento(fd, buscarDesde, fin, numero, pistas, corridas,
                                           bytesLibres, presupuesto);
            if (!hallado) break;
            pos = hallado->first;
            f = std::move(hallado->second);
        }
        if (f->numero) numero = std::max(numero, *f->numero);
        buscarDesde = f->finIndice;
        pos = f->siguiente;
        anadir(std::move(f->muestras), pistas, corridas, bytesLibres);
    }
    return completo;
}

} // namespace tarvela
