#include "plataforma/FragmentosMp4.h"

#include "plataforma/CajasMp4.h"

#include <algorithm>
#include <optional>

namespace tarvela {

namespace {

constexpr uint32_t cajaMoof = tipoCaja("moof"), cajaTraf = tipoCaja("traf"),
                   cajaTfhd = tipoCaja("tfhd"), cajaTfdt = tipoCaja("tfdt"),
                   cajaTrun = tipoCaja("trun"), cajaMfra = tipoCaja("mfra");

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

// The samples of one fragment, added to their tracks; those not whole within `fin` are left
// out. A sample takes at least one byte of the file and no two share one, so all the samples
// of a file take at most its size: `bytesLibres` is what the samples before these left. A
// sample of no bytes, or of more than are left, is damage, and so is the rest of its run.
void leerFragmento(const Caja& f, uint64_t posFragmento, uint64_t fin,
                   std::vector<PistaMp4>& pistas, uint32_t& corridas, uint64_t& bytesLibres) {
    uint64_t finAnterior = posFragmento;
    bool primera = true;
    for (const Caja& tf : f.hijas) {
        if (tf.tipo != cajaTraf) continue;
        const Caja* h = tf.hija(cajaTfhd);
        if (!h) continue;
        LectorBE l(h->datos);
        const uint32_t banderas = l.u32() & 0xFFFFFF;
        const uint32_t id = l.u32();
        auto pista = std::find_if(pistas.begin(), pistas.end(),
                                  [&](const PistaMp4& p) { return p.id == id; });
        if (pista == pistas.end()) continue;
        using namespace banderasTfhd;
        uint64_t base = primera || (banderas & defaultBaseIsMoof) ? posFragmento : finAnterior;
        if (banderas & baseDataOffsetPresent) base = l.u64();
        if (banderas & sampleDescriptionIndexPresent) l.u32();
        const uint32_t duracionDef =
            banderas & defaultSampleDurationPresent ? l.u32() : pista->duracionDef;
        const uint32_t tamanoDef = banderas & defaultSampleSizePresent ? l.u32() : pista->tamanoDef;
        const uint32_t banderasDef =
            banderas & defaultSampleFlagsPresent ? l.u32() : pista->banderasDef;
        if (l.fallido()) continue;
        primera = false;
        if (const Caja* t = tf.hija(cajaTfdt)) {
            LectorBE lt(t->datos);
            const uint64_t dts = lt.u32() >> 24 == 1 ? lt.u64() : lt.u32();
            // A gap in decoding time lengthens the sample before it.
            if (!lt.fallido() && dts > pista->siguienteDts && !pista->muestras.empty()) {
                MuestraMp4& m = pista->muestras.back();
                m.duracion = uint32_t(std::min<uint64_t>(UINT32_MAX, uint64_t(m.duracion) + dts -
                                                                         pista->siguienteDts));
                pista->siguienteDts = dts;
            }
        }
        uint64_t cursor = base;
        for (const Caja& r : tf.hijas) {
            if (r.tipo != cajaTrun) continue;
            LectorBE lr(r.datos);
            const uint32_t vb = lr.u32();
            const uint32_t br = vb & 0xFFFFFF;
            const uint32_t n = lr.u32();
            // A second of any recording is far fewer samples: a larger count is damage.
            if (n > maxMuestrasPorCorrida) break;
            using namespace banderasTrun;
            if (br & dataOffsetPresent) cursor = base + uint64_t(int64_t(int32_t(lr.u32())));
            const bool hayPrimeras = br & firstSampleFlagsPresent;
            const uint32_t primeras = hayPrimeras ? lr.u32() : 0;
            const uint32_t corrida = corridas++;
            for (uint32_t i = 0; i < n; ++i) {
                MuestraMp4 m{cursor, tamanoDef, duracionDef, 0, false, corrida};
                uint32_t b = banderasDef;
                if (br & sampleDurationPresent) m.duracion = lr.u32();
                if (br & sampleSizePresent) m.tamano = lr.u32();
                if (br & sampleFlagsPresent) b = lr.u32();
                if (br & sampleCompositionTimeOffsetsPresent) m.desfase = int32_t(lr.u32());
                if (i == 0 && hayPrimeras) b = primeras;
                if (lr.fallido()) break;
                m.sincronia = !(b & noEsSincronia);
                if (m.pos > fin || m.tamano > fin - m.pos) break;
                if (m.tamano == 0 || m.tamano > bytesLibres) break;
                bytesLibres -= m.tamano;
                cursor += m.tamano;
                pista->muestras.push_back(m);
                pista->siguienteDts += m.duracion;
            }
        }
        finAnterior = cursor;
    }
}

} // namespace

bool leerFragmentos(int fd, uint64_t desde, uint64_t fin, std::vector<PistaMp4>& pistas) {
    // The fragments, up to the first box that is not whole.
    bool completo = false;
    uint32_t corridas = 0;
    uint64_t bytesLibres = fin;
    for (uint64_t pos = desde;;) {
        const std::optional<CabeceraCaja> c = cabeceraEn(fd, pos, fin);
        if (!c) break;
        if (c->tipo == cajaMoof) {
            const std::optional<Caja> f = leerCajaEn(fd, *c);
            if (!f) break;
            leerFragmento(*f, c->pos, fin, pistas, corridas, bytesLibres);
        } else if (c->tipo == cajaMfra) {
            completo = true;
        }
        pos += c->tamano;
    }
    return completo;
}

} // namespace tarvela
